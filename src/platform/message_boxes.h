// Modal message boxes: the program's only way of telling the user something went wrong.
#pragma once

#include <string>

namespace tarnwick {

enum class MessageIcon { kInformation, kWarning, kError, kQuestion };

enum class Answer { kYes, kNo };

struct Message {
  MessageIcon icon;
  std::string caption;
  std::string text;
  // The answer Enter gives to a question; boxes that only tell ignore it.
  Answer default_answer = Answer::kYes;
  // Why, in the system's words ("No space left on device"), for a log; a box on the screen
  // keeps to the text.
  std::string reason = {};
  friend bool operator==(const Message&, const Message&) = default;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with one OK button and returns when the user has closed it.
  virtual void Show(const Message& message) = 0;
  // Shows a box with Yes and No buttons, the default one as the message says; true for Yes.
  virtual bool Ask(const Message& message) = 0;
};

}  // namespace tarnwick
