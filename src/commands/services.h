// Everything the program's logic needs from the world outside it, handed in as one bundle.
// Each front-end (and each test) builds one and every handler gets it by reference.
#pragma once

#include "platform/block_writer.h"
#include "platform/clock.h"
#include "platform/copy_progress.h"
#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/executable_location.h"
#include "platform/message_boxes.h"

namespace tarnwick {

struct Services {
  MessageBoxes& message_boxes;
  OpenFileDialog& open_file_dialog;
  UrlOpener& url_opener;
  const Clock& clock;
  LocaleFormats locale;
  const ExecutableLocation& executable;
  const DriveList& drives;
  CopyProgress* copy_progress = nullptr;  // absent where nobody watches a copy
  // Writes each block of a copy; the disk as it is when empty. Tests put a disk here that
  // fails, or a file that changes, in ways a real one won't on demand.
  BlockWriter write_block = nullptr;
};

}  // namespace tarnwick
