// The chooser's folder list for a folder as a window shows it once the folder's drive has
// answered: the question asked of the drive, its answer taken into the state, and the list the
// view makes of that.
#pragma once

#include <string>

#include "chooser/folder_questions.h"
#include "commands/selection.h"
#include "state/main_window_state.h"
#include "support/test_support.h"
#include "view/folder_list.h"
#include "view/window_view.h"

namespace tarnwick::testing {

inline FolderList ChooserListOf(const std::string& folder) {
  const ScriptedWorld world;
  MainWindowState state(folder);
  const FolderQuestion question{.purpose = FolderQuestion::Purpose::kList, .folder = folder};
  FolderAnswered(state, world.services, question, AnswerOf(question));
  return ChooserList(state);
}

}  // namespace tarnwick::testing
