// Modal message boxes: the program's only way of telling the user something went wrong.
#pragma once

#include <optional>
#include <string>

#include "platform/event_log.h"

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
  // What it means for the job, for a log and the system's event log, where that is not the
  // box's own kind: a missing source is an information box, but the job failed.
  std::optional<EventType> event = std::nullopt;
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
