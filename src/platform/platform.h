// Everything the program's logic needs from the world outside it, handed in as one bundle.
#pragma once

#include "platform/clock.h"
#include "platform/copy_progress.h"
#include "platform/desktop.h"
#include "platform/executable_location.h"
#include "platform/message_boxes.h"

namespace tarnwick {

struct Platform {
  MessageBoxes& message_boxes;
  const Clock& clock;
  LocaleFormats locale;
  const ExecutableLocation& executable;
  CopyProgress* copy_progress = nullptr;  // may be absent
};

}  // namespace tarnwick
