#include "commands/actions.h"

#include <gtest/gtest.h>

#include "commands/selection.h"
#include "settings/settings_file.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// A collapsed window over a job whose target has a subfolder, which the chooser's actions go to.
struct Job : testing::ScriptedWorld {
  Job() : state(PathText(fs::current_path())) {
    fs::create_directories(folder.Path() / "out/Sub");
    out = PathText(fs::canonical(folder.Path() / "out"));
    sub = WithTrailingSeparator(out) + "Sub";
    testing::WriteFile(folder / "report.txt", "report");
    state.SetSourceText(folder / "report.txt");
    state.SetTargetText(out);
    state.SetChooserFolder(out);  // longer than 20 characters
    state.SetWindowHeight(kCollapsedWindowHeight);
    file_dialog.answer = folder / "chosen.txt";
  }
  bool Stored(const char* section, const char* key) const {
    return settings.Open().ReadSettingFlag(section, key, false);
  }
  bool InSub(TargetFont font) const {
    return state.ChooserFolder() == sub && state.TargetText() == sub &&
           state.TargetLabelFont() == font;
  }

  MainWindowState state;
  std::string out;
  std::string sub;
};

bool IsChooserAction(Action action) {
  return action == Action::kChooseDrive || action == Action::kOpenFolderByDoubleClick ||
         action == Action::kOpenFolderByEnter;
}

struct ActionCase {
  const char* name;
  Action action;
  bool (*done)(const Job& job);
};

class ActionTest : public ::testing::TestWithParam<ActionCase> {};

// Each action runs the handler it is named for. The chooser's are given the system's drive, whose
// last folder is the subfolder, or the subfolder's row in the folder list; nobody waits on a
// window here, so a drive's answers come at once.
TEST_P(ActionTest, RunsItsHandler) {
  Job job;
  job.state.SetWindowHeight(kExpandedWindowHeight);
  KeepChooserListed(job.state, job.services);
  job.state.SetWindowHeight(kCollapsedWindowHeight);
  job.state.SetLastFolder(0, job.sub);
  const int item = IsChooserAction(GetParam().action)
                       ? (GetParam().action == Action::kChooseDrive
                              ? 0
                              : static_cast<int>(ChooserList(job.state).ChainLength()))
                       : -1;
  HandlerOf(GetParam().action)(job.state, job.services, item);
  EXPECT_TRUE(GetParam().done(job));
  EXPECT_TRUE(job.boxes.shown.empty()) << job.boxes.Texts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTest,
    ::testing::Values(
        ActionCase{"copy", Action::kCopy, [](const Job& j) { return j.state.CopyDone(); }},
        ActionCase{"choose_source", Action::kChooseSource,
                   [](const Job& j) { return j.state.SourceText() == j.folder / "chosen.txt"; }},
        ActionCase{"show_chooser", Action::kShowChooser,
                   [](const Job& j) { return j.state.WindowHeight() == kExpandedWindowHeight; }},
        ActionCase{"toggle_auto_execute", Action::kToggleAutoExecute,
                   [](const Job& j) {
                     return j.state.AutoExecute() == OptionState::kOn &&
                            j.Stored("Execution", "Immediate");
                   }},
        ActionCase{"toggle_auto_delete", Action::kToggleAutoDelete,
                   [](const Job& j) {
                     return j.state.AutoDelete() == OptionState::kOn && j.Stored("Delete", "Auto");
                   }},
        ActionCase{"toggle_auto_name", Action::kToggleAutoName,
                   [](const Job& j) {
                     return j.state.AutoName() == OptionState::kOn && j.Stored("Name", "Auto");
                   }},
        ActionCase{"shrink_target_font", Action::kShrinkTargetFont,
                   [](const Job& j) { return j.state.TargetLabelFont() == TargetFont::kShrunk; }},
        ActionCase{"open_project_page", Action::kOpenProjectPage,
                   [](const Job& j) {
                     return j.opener.opened == std::vector<std::string>{layout::kProjectPage};
                   }},
        // The drive's folder becomes the target whole, without the length rule.
        ActionCase{"choose_drive", Action::kChooseDrive,
                   [](const Job& j) { return j.InSub(TargetFont::kAsBuilt); }},
        // A double-click first takes the long folder shown until then, with the length rule.
        ActionCase{"open_folder_by_double_click", Action::kOpenFolderByDoubleClick,
                   [](const Job& j) { return j.InSub(TargetFont::kShrunk); }},
        ActionCase{"open_folder_by_enter", Action::kOpenFolderByEnter,
                   [](const Job& j) { return j.InSub(TargetFont::kAsBuilt); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A double-click on the about text and one on its panel are the same action.
TEST(CollapseTest, FoldsAnExpandedWindow) {
  Job job;
  job.state.SetWindowHeight(kExpandedWindowHeight);
  HandlerOf(Action::kCollapse)(job.state, job.services, -1);
  EXPECT_EQ(job.state.WindowHeight(), kCollapsedWindowHeight);
}

// A drive stepped to with the keys while the list is closed moves the chooser only when it is
// another drive; picked from the open list, the chooser's own drive takes its whole folder.
TEST(StepToDriveTest, TheChoosersOwnDriveStaysPut) {
  Job job;
  job.state.SetWindowHeight(kExpandedWindowHeight);
  KeepChooserListed(job.state, job.services);
  job.state.SetTargetText("untouched");
  HandlerOf(Action::kStepToDrive)(job.state, job.services, 0);
  EXPECT_EQ(job.state.TargetText(), "untouched");
  HandlerOf(Action::kChooseDrive)(job.state, job.services, 0);
  EXPECT_EQ(job.state.TargetText(), job.out);
  HandlerOf(Action::kNone)(job.state, job.services, -1);
  EXPECT_EQ(job.state.TargetText(), job.out);
}

}  // namespace
}  // namespace tarnwick
