#include "app/form_logic.h"

#include <gtest/gtest.h>

#include "platform/system_text.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

class FormLogicTest : public ::testing::Test, protected testing::ScriptedWorld {
 protected:
  FormLogicTest() {
    fs::create_directories(folder.Path() / "out");
    out_ = PathText(fs::canonical(folder.Path() / "out"));
    testing::WriteFile(folder / "report.txt", "report");
    testing::WriteFile(folder / "app/velmo.ini", "[Files]\nSource=" + folder / "report.txt" +
                                                     "\nTarget=" + folder / "out/" + "\n");
  }
  std::string out_;
};

TEST_F(FormLogicTest, OnlyAChangeOfTheStateResizesTheWindow) {
  struct Case {
    const char* name;
    layout::Size dragged_to;  // by the user, before the action
    Action action;
    std::optional<layout::Size> resize_to;
  };
  const Case cases[] = {
      {"collapsed, expanded", {275, 104}, Action::kShowChooser, layout::Size{275, 300}},
      {"dragged, expanded", {400, 120}, Action::kShowChooser, layout::Size{400, 300}},
      {"expanded by hand, collapsed", {275, 300}, Action::kCollapse, layout::Size{275, 104}},
      {"dragged, toggled", {400, 120}, Action::kToggleAutoName, std::nullopt},
      {"expanded, expanded again", {275, 300}, Action::kShowChooser, std::nullopt},
  };
  for (const Case& c : cases) {
    FormLogic logic(services);
    const AfterAction started = logic.Start({kWindowWidth, kAsBuiltWindowHeight});
    EXPECT_EQ(started.resize_to, (layout::Size{275, 104})) << c.name;
    EXPECT_FALSE(started.view.chooser_needed) << c.name;
    const AfterAction after = logic.Run(c.action, c.dragged_to);
    EXPECT_TRUE(after.ran) << c.name;
    EXPECT_EQ(after.resize_to, c.resize_to) << c.name;
    EXPECT_EQ(after.view.window_size, c.resize_to.value_or(c.dragged_to)) << c.name;
  }
}

TEST_F(FormLogicTest, ACloseDuringAnActionClosesOnceItHasRun) {
  struct ClosingBoxes : testing::RecordingMessageBoxes {
    void Show(const Message& message) override {
      RecordingMessageBoxes::Show(message);
      answer_inside = logic->CloseRequested();
      ran_inside = logic->Run(Action::kToggleAutoName, {275, 104}).ran;
    }
    FormLogic* logic = nullptr;
    FormLogic::CloseAnswer answer_inside = FormLogic::CloseAnswer::kClose;
    bool ran_inside = true;
  } closing;
  FormLogic logic(With({.message_boxes = &closing}));
  closing.logic = &logic;
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  logic.State().SetSourceText(folder / "missing.txt");
  const AfterAction after = logic.Run(Action::kCopy, {275, 104});
  EXPECT_EQ(closing.Texts(), std::vector<std::string>{"File to copy not found"});
  EXPECT_EQ(closing.answer_inside, FormLogic::CloseAnswer::kLater);
  EXPECT_FALSE(closing.ran_inside);  // dropped: the copy was still running
  EXPECT_EQ(logic.State().AutoName(), OptionState::kOff);
  EXPECT_TRUE(after.close);
  EXPECT_FALSE(logic.Run(Action::kShowChooser, {275, 104}).close);
}

TEST_F(FormLogicTest, TheWindowPaintsTheTargetWhileTheCopyRuns) {
  struct Painter : TargetPainter {
    void PaintTargetNow() override { seen.push_back(logic->View().target); }
    FormLogic* logic = nullptr;
    std::vector<std::string> seen;
  } painter;
  FormLogic logic(services, &painter);
  painter.logic = &logic;
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  const AfterAction after = logic.Run(Action::kCopy, {275, 104});
  EXPECT_EQ(painter.seen, std::vector<std::string>{testing::Inside(out_, "report.txt")});
  EXPECT_EQ(after.view.auto_execute.text, "DONE");
  EXPECT_EQ(after.view.target, WithTrailingSeparator(out_));
}

TEST_F(FormLogicTest, ExitStatusSaysWhetherTheStartUpCopyCompleted) {
  testing::WriteFile(folder / "app/velmo.ini",
                     "[Files]\nSource=" + folder / "missing.txt" + "\n[Execution]\nImmediate=1\n");
  FormLogic logic(services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_EQ(logic.ExitStatus(0), 1);
  testing::WriteFile(folder / "report.txt", "report");
  logic.State().SetSourceText(folder / "report.txt");
  logic.Run(Action::kCopy, {275, 104});
  EXPECT_EQ(logic.ExitStatus(0), 1);  // decided by the start-up alone
  EXPECT_EQ(logic.ExitStatus(3), 3);
}

// A job saved in the ANSI code page, as Windows' own profile functions and older copies of the
// program save it, with letters outside ASCII in its paths: the start-up copy finds the source
// and copies it into the target folder, and a toggle and the close change the bytes of the
// toggled option's line alone.
TEST(FormLogicAnsiTest, AJobInTheAnsiCodePageIsCopiedAndKeptByteForByte) {
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  testing::ScriptedWorld world;
  const std::string name =
      "Bericht_f\xC3\xBCr M\xC3\xBC\xC3\x9F"
      "e.txt";                                                                       // ü, ß
  fs::create_directories(NativePath(world.folder / "Sicherung_\xC3\xA9t\xC3\xA9"));  // é
  const std::string target = WithTrailingSeparator(
      PathText(fs::canonical(NativePath(world.folder / "Sicherung_\xC3\xA9t\xC3\xA9"))));
  const std::string source =
      PathText(fs::canonical(world.folder.Path())) + kPreferredSeparator + name;
  testing::WriteFile(source, "report");
  const std::string ini_path = world.folder / "app/velmo.ini";
  const std::string ini = testing::Windows1252(
      "[Execution]\r\nImmediate=1\r\n[Name]\r\nAuto=0\r\n"
      "[Files]\r\nSource=" +
      source + "\r\nTarget=" + target + "\r\n");
  testing::WriteFile(ini_path, ini);

  FormLogic logic(world.services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_EQ(world.boxes.Texts(), std::vector<std::string>{});
  EXPECT_TRUE(logic.StartCompleted());
  EXPECT_EQ(logic.View().auto_execute.text, "DONE");
  EXPECT_EQ(testing::ReadFile(target + name), "report");

  EXPECT_TRUE(logic.Run(Action::kToggleAutoName, {275, 104}).ran);
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  std::string toggled = ini;
  toggled.replace(toggled.find("Auto=0"), 6, "Auto=1");
  EXPECT_EQ(testing::ReadFile(ini_path), toggled);
}

}  // namespace
}  // namespace tarnwick
