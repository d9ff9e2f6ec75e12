#include "commands/option_toggles.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "support/test_support.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

using testing::WriteFile;

struct ToggleCase {
  const char* name;
  void (*press)(MainWindowState&, const Services&);
  const char* section;
  const char* key;
  const char* on_caption;
  const char* off_caption;
  std::string (*caption)(const MainWindowState&);  // what its button shows
};

class ToggleTest : public ::testing::TestWithParam<ToggleCase>, protected testing::ScriptedWorld {
 protected:
  ToggleTest() : state_("/") {}
  std::string Stored() {
    return SettingsFile(folder / "app/velmo.ini")
        .ReadSettingText(GetParam().section, GetParam().key, "absent");
  }
  std::string Caption() { return GetParam().caption(state_); }

  MainWindowState state_;
};

TEST_P(ToggleTest, FirstPressSwitchesOnAndCreatesTheFile) {
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "1");
  EXPECT_EQ(Caption(), GetParam().on_caption);
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);
}

TEST_P(ToggleTest, FlipsWhatTheFileHoldsNotWhatTheButtonShows) {
  // Edited by hand while the program runs: 5 reads as on.
  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=5\n");
  state_.SetCopyDone(true);
  state_.SetAutoExecuteCaptionAsBuilt(true);  // as a start-up with Auto Execute on leaves it
  state_.SetAutoDelete(OptionState::kOff);
  state_.SetAutoName(OptionState::kOff);
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "0");
  EXPECT_EQ(Caption(), GetParam().off_caption);

  WriteFile(folder / "app/velmo.ini",
            std::string("[") + GetParam().section + "]\n" + GetParam().key + "=yes\n");
  GetParam().press(state_, services);
  EXPECT_EQ(Stored(), "1");
}

TEST_P(ToggleTest, RefusedWriteKeepsCaptionAndRaises) {
  WriteFile(folder / "plain", "");
  FixedExecutableLocation blocked(folder / "plain/tarnwick");
  const std::string before = Caption();
  EXPECT_THROW(GetParam().press(state_, With({.executable = &blocked})), SettingsWriteError);
  EXPECT_EQ(Caption(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToggleTest,
    ::testing::Values(ToggleCase{"auto_execute", &Button4Click, "Execution", "Immediate",
                                 "Auto Execute: On", "Auto Execute: Off", &AutoExecuteCaption},
                      ToggleCase{"auto_delete", &Button5Click, "Delete", "Auto", "Auto Delete: On",
                                 "Auto Delete: Off", &AutoDeleteCaption},
                      ToggleCase{"auto_name", &Button6Click, "Name", "Auto", "Auto Name: On",
                                 "Auto Name: Off", &AutoNameCaption}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
