// Modal message boxes: the program's only way of telling the user something went wrong.
#pragma once

#include <string>

namespace tarnwick {

enum class MessageIcon { kInformation, kWarning, kError, kQuestion };

struct Message {
  MessageIcon icon;
  std::string caption;
  std::string text;
  friend bool operator==(const Message&, const Message&) = default;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with one OK button and returns when the user has closed it.
  virtual void Show(const Message& message) = 0;
  // Shows a box with Yes and No buttons; true for Yes.
  virtual bool Ask(const Message& message) = 0;
};

}  // namespace tarnwick
