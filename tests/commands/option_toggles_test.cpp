/*
 * Runs ToggleOption for three options and compares the settings file with the caption its button
 * shows. Each press reads the stored value, writes the opposite and then changes the caption, so a
 * refused write leaves the caption alone. The test bodies are shared, and a ToggleCase row
 * supplies the option, its section and key, and both captions.
 */
#include "commands/option_toggles.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

using testing::WriteFile;

// The stored names and the captions letter for letter: the scheduler's log and hand-edited
// files rely on them.
struct ToggleCase {
  const char* name;
  Option option;
  const char* section;
  const char* key;
  const char* on_caption;
  const char* off_caption;
  void Press(MainWindowState& state, const Services& services) const {
    ToggleOption(state, services, option);
  }
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase>, protected testing::ScriptedWorld {
 protected:
  ToggleTest() : state_("/") {}
  // The file is read anew each time, and "absent" stands out from both stored values if nothing
  // was written.
  std::string Stored() {
    return SettingsFile(folder / "app/velmo.ini")
        .ReadSettingText(GetParam().section, GetParam().key, "absent");
  }
  // What its button shows.
  std::string Caption() { return OptionCaption(state_, GetParam().option); }

  MainWindowState state_;
};

TEST_P(ToggleTest, FirstPressSwitchesOnAndCreatesTheFile) {
  GetParam().Press(state_, services);
  EXPECT_EQ(Stored(), "1");
  EXPECT_EQ(Caption(), GetParam().on_caption);
  GetParam().Press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);
}

TEST_P(ToggleTest, FlipsWhatTheFileHoldsNotWhatTheButtonShows) {
  // Edited by hand while the program runs: 5 reads as on.
  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=5\n");
  // These states disagree with the file, which says on. A press that trusted them would store "1"
  // instead of "0".
  state_.SetCopyDone(true);
  state_.SetAutoExecuteCaptionAsBuilt(true);  // as a start-up with Auto Execute on leaves it
  state_.SetAutoDelete(OptionState::kOff);
  state_.SetAutoName(OptionState::kOff);
  GetParam().Press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);

  // "yes" is not read as on, so this press stores "1".
  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=yes\n");
  GetParam().Press(state_, services);
  EXPECT_EQ(Stored(), "1");
}

TEST_P(ToggleTest, RefusedWriteKeepsCaptionAndRaises) {
  // No folder can exist below a plain file, so the settings file next to the supposed program
  // cannot be created.
  WriteFile(folder / "plain", "");
  FixedExecutableLocation blocked(folder / "plain/tarnwick");
  const std::string before = Caption();
  EXPECT_THROW(GetParam().Press(state_, With({.executable = &blocked})), SettingsWriteError);
  EXPECT_EQ(Caption(), before);
}

// The last argument names each test after its row. Such names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ToggleTest,
    ::testing::Values(ToggleCase{"auto_execute", Option::kAutoExecute, "Execution", "Immediate",
                                 "Auto Execute: On", "Auto Execute: Off"},
                      ToggleCase{"auto_delete", Option::kAutoDelete, "Delete", "Auto",
                                 "Auto Delete: On", "Auto Delete: Off"},
                      ToggleCase{"auto_name", Option::kAutoName, "Name", "Auto", "Auto Name: On",
                                 "Auto Name: Off"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
