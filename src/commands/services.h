// Everything the window's handlers need from the world outside the logic, handed to each of
// them by reference as one bundle. The program builds it once (app/program_services.h), each
// test through its scripted world.
#pragma once

#include <chrono>

#include "chooser/folder_questions.h"
#include "platform/block_writer.h"
#include "platform/clock.h"
#include "platform/copy_progress.h"
#include "platform/desktop.h"
#include "platform/drives.h"
#include "platform/executable_location.h"
#include "platform/message_boxes.h"
#include "platform/target_painter.h"
#include "settings/settings_store.h"

namespace tarnwick {

struct Services {
  MessageBoxes& message_boxes;
  OpenFileDialog& open_file_dialog;
  UrlOpener& url_opener;
  const Clock& clock;
  LocaleFormats locale;
  const ExecutableLocation& executable;
  const SettingsStore& settings;
  const DriveList& drives;
  CopyProgress* copy_progress = nullptr;    // absent where nobody watches a copy
  TargetPainter* target_painter = nullptr;  // absent where no window shows the target
  // Writes each block of a copy; the disk as it is when empty. Tests put a disk here that
  // fails, or a file that changes, in ways a real one won't on demand.
  BlockWriter write_block = nullptr;
  // Asks drives off the window's thread; absent where nobody waits on a window, and then each
  // question is answered at once.
  FolderQuestions* folder_questions = nullptr;
  // How long a drive is given to answer.
  std::chrono::milliseconds drive_time_limit = kDriveAnswerTimeLimit;
  // What asks the drive; tests put a drive here that takes its time, as a real one won't on
  // demand.
  FolderAnswerer answer_folder = &AnswerOf;
};

}  // namespace tarnwick
