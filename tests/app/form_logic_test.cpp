/*
 * Drives the window's logic without a window: each test builds a FormLogic over scripted services,
 * calls Start once, then sends actions through Run with the window's current size and checks the
 * AfterAction that comes back. Questions to a drive are answered on other threads, so a test calls
 * Poll, as a timer would, while Waiting holds. The tests also cover calls that arrive while an
 * action is still running, from inside a message box or a repaint, and what a close or the
 * session's end writes to the settings file.
 */
#include "app/form_logic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/system_text.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Gives the tests a source file, an existing target folder and a settings file beside the program
// that names both. out_ is the canonical path, because it is compared with folders the program
// reports back.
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

// The height follows the state, 104 collapsed and 300 with the chooser, while the width stays as
// the user dragged it: expanding from 400 by 120 asks for 400 by 300. An action that leaves the
// state alone must not undo a drag, so it asks for no size.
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
    // A new logic for each case, so that the state left by one action does not decide the next
    // case's resize.
    FormLogic logic(services);
    const AfterAction started = logic.Start({kWindowWidth, kAsBuiltWindowHeight});
    EXPECT_EQ(started.resize_to, (layout::Size{275, 104})) << c.name;
    EXPECT_FALSE(started.view.chooser_needed) << c.name;
    const AfterAction after = logic.Run(c.action, c.dragged_to);
    EXPECT_TRUE(after.ran) << c.name;
    EXPECT_EQ(after.resize_to, c.resize_to) << c.name;
    // Without a resize the view must report the size the user dragged to, not the last size the
    // logic asked for.
    EXPECT_EQ(after.view.window_size, c.resize_to.value_or(c.dragged_to)) << c.name;
  }
}

// The missing source makes the copy show a message box, and Show runs inside that Run call. A
// close asked for there is put off with kLater, and the outer Run hands it on in its close flag.
TEST_F(FormLogicTest, ACloseDuringAnActionClosesOnceItHasRun) {
  struct ClosingBoxes : testing::RecordingMessageBoxes {
    void Show(const Message& message) override {
      RecordingMessageBoxes::Show(message);
      answer_inside = logic->CloseRequested();
      ran_inside = logic->Run(Action::kToggleAutoName, {275, 104}).ran;
    }
    FormLogic* logic = nullptr;
    // Both fields start with the opposite of what is expected, so the test fails if the box is not
    // shown.
    FormLogic::CloseAnswer answer_inside = FormLogic::CloseAnswer::kClose;
    bool ran_inside = true;
  } closing;
  FormLogic logic(With({.message_boxes = &closing}));
  // The logic needs the boxes when it is built and the boxes need the logic, so the pointer is set
  // afterwards, before anything can show a message.
  closing.logic = &logic;
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  logic.State().SetSourceText(folder / "missing.txt");
  const AfterAction after = logic.Run(Action::kCopy, {275, 104});
  EXPECT_EQ(closing.Texts(), std::vector<std::string>{"File to copy not found"});
  EXPECT_EQ(closing.answer_inside, FormLogic::CloseAnswer::kLater);
  EXPECT_FALSE(closing.ran_inside);  // dropped: the copy was still running
  EXPECT_EQ(logic.State().AutoName(), OptionState::kOff);
  EXPECT_TRUE(after.close);
  // The put-off close is handed over once; the next action does not bring it up again.
  EXPECT_FALSE(logic.Run(Action::kShowChooser, {275, 104}).close);
}

TEST_F(FormLogicTest, TheWindowPaintsTheTargetWhileTheCopyRuns) {
  struct Painter : TargetPainter {
    // Runs in the middle of Run(kCopy), so View must be usable while an action is in progress.
    void PaintTargetNow() override { seen.push_back(logic->View().target); }
    FormLogic* logic = nullptr;
    std::vector<std::string> seen;
  } painter;
  FormLogic logic(services, &painter);
  painter.logic = &logic;
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  const AfterAction after = logic.Run(Action::kCopy, {275, 104});
  // During the copy the target shows the full path of the file being written; afterwards it is the
  // folder again, with a trailing separator.
  EXPECT_EQ(painter.seen, std::vector<std::string>{testing::Inside(out_, "report.txt")});
  EXPECT_EQ(after.view.options[0].text, "DONE");
  EXPECT_EQ(after.view.target, WithTrailingSeparator(out_));
}

// A failed start-up copy turns a status of 0 into 1, and a status that is already non-zero, such
// as 3, is passed through unchanged.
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

// A drive that stops answering once the window has started: what is asked of it waits until
// the test lets it go (never longer than a few seconds, so that no thread outlives the run).
struct StoppedDrive {
  // Stands in for the function that asks a drive about a folder. The true answer still comes in
  // the end, only late, so a test can see what becomes of an answer that arrives after its time.
  static FolderAnswer Answer(const FolderQuestion& question) {
    std::unique_lock lock(mutex);
    // The condition is tested before waiting, so a drive that was not stopped answers at once. The
    // wait gives up the mutex, which lets Stop and LetGo take it meanwhile.
    let_go.wait_for(lock, std::chrono::seconds(5), [] { return !stopped; });
    return AnswerOf(question);
  }
  static void Stop() {
    const std::lock_guard lock(mutex);
    stopped = true;
  }
  static void LetGo() {
    {
      // The flag changes under the mutex so that a thread between its test and its wait cannot
      // miss the wake-up. The lock ends before notify_all, so a woken thread can take it straight
      // away.
      const std::lock_guard lock(mutex);
      stopped = false;
    }
    let_go.notify_all();
  }
  // Shared by the whole process, because Answer is handed over as a plain function with no object
  // behind it. A stop therefore lasts beyond a test unless LetGo ends it.
  static inline std::mutex mutex;
  static inline std::condition_variable let_go;
  static inline bool stopped = false;
};

class StoppedDriveTest : public FormLogicTest {
 protected:
  StoppedDriveTest() {
    fs::create_directories(folder.Path() / "out/Sub");
    slow.answer_folder = &StoppedDrive::Answer;
    slow.drive_time_limit = kLimit;
  }
  // Frees threads that are still waiting and clears the flag for the next test, even when a failed
  // assertion left the test early.
  ~StoppedDriveTest() override { StoppedDrive::LetGo(); }

  // Polls as a window's timer does, until the logic has nothing left to wait for.
  AfterAction PollUntilDone(FormLogic& logic) {
    // Ten limits make 1.5 seconds, so a logic that keeps waiting fails the test's expectations
    // instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 10 * kLimit;
    AfterAction after;
    while (logic.Waiting() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      AfterAction polled = logic.Poll({275, 300});
      // Keeps the last poll that had an effect. Later polls that found nothing must not overwrite
      // it, and if none had an effect the caller gets a default AfterAction.
      if (polled.ran) after = std::move(polled);
    }
    return after;
  }

  static constexpr std::chrono::milliseconds kLimit{150};
  // A copy, so the slow drive and the short limit do not touch the services of the base fixture.
  Services slow = services;
};

TEST_F(StoppedDriveTest, TheWindowAnswersAtOnceAndTheDriveIsReportedOnceItsTimeIsUp) {
  FormLogic logic(slow);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  ASSERT_TRUE(logic.StartCompleted());
  StoppedDrive::Stop();

  const auto pressed = std::chrono::steady_clock::now();
  AfterAction after = logic.Run(Action::kShowChooser, {275, 104});
  // Opening the chooser must not wait out the drive's time limit, or the window would freeze for
  // that long.
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, kLimit);
  EXPECT_EQ(after.resize_to, (layout::Size{275, 300}));
  EXPECT_TRUE(after.view.chooser_needed);
  // The start-up listed the folder while its drive still answered.
  EXPECT_FALSE(after.waiting);

  // Into a subfolder: asked of the drive, which does not answer.
  const FolderList list = *after.view.chooser.list;
  // The row at ChainLength() is the first subfolder, here Sub. The list was copied before this
  // because the assignment replaces the view it came from.
  after =
      logic.Run(Action::kOpenFolderByDoubleClick, {275, 300}, static_cast<int>(list.ChainLength()));
  EXPECT_TRUE(after.waiting);
  EXPECT_FALSE(logic.Poll({275, 300}).ran);  // nothing yet, and nothing waits for it
  EXPECT_EQ(logic.State().ChooserFolder(), out_);
  EXPECT_EQ(logic.State().TargetText(), out_);  // the double-click's whole path

  after = PollUntilDone(logic);
  EXPECT_TRUE(after.ran);
  // Once the limit has passed, the move is given up: one message, with the 150 ms shown as "1
  // second", and the chooser stays where it was.
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"Cannot open the folder " + testing::Inside(out_, "Sub") +
                                     ": its drive did not answer within 1 "
                                     "second."});
  EXPECT_EQ(logic.State().ChooserFolder(), out_);
  EXPECT_EQ(after.view.chooser.folder, out_);

  // Once the drive answers again, so does the chooser.
  StoppedDrive::LetGo();
  // The copied list still fits, because the failed move left the chooser in out_.
  logic.Run(Action::kOpenFolderByEnter, {275, 300}, static_cast<int>(list.ChainLength()));
  PollUntilDone(logic);
  EXPECT_EQ(logic.State().ChooserFolder(), testing::Inside(out_, "Sub"));
}

TEST_F(StoppedDriveTest, ACloseIsAnsweredWhileTheDriveKeepsItsAnswer) {
  FormLogic logic(slow);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  StoppedDrive::Stop();
  logic.Run(Action::kShowChooser, {275, 104});
  logic.Run(Action::kOpenFolderByEnter, {275, 300},
            static_cast<int>(logic.View().chooser.list->ChainLength()));
  ASSERT_TRUE(logic.Waiting());
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  // The move still under way is not saved. The file held the target with a trailing separator, so
  // finding out_ without one shows that the close did write it.
  EXPECT_EQ(SettingsFile(folder / "app/velmo.ini").ReadSettingText("Files", "Target", ""), out_);
  EXPECT_TRUE(boxes.shown.empty());
}

// Only the last move the user asked for is made, whichever answer comes first.
TEST_F(StoppedDriveTest, ALaterMoveMakesAnEarlierOneMoot) {
  fs::create_directories(folder.Path() / "out/Other");
  FormLogic logic(slow);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  logic.Run(Action::kShowChooser, {275, 104});
  const FolderList list = *logic.View().chooser.list;
  // Makes sure of the rows used below: Other is at ChainLength() and Sub follows it.
  ASSERT_EQ(list.NameAt(list.ChainLength()), "Other");
  StoppedDrive::Stop();
  // Both moves are asked for while the drive is stopped, so both answers are still due when it is
  // let go. The one for Other must then change nothing and show nothing.
  logic.Run(Action::kOpenFolderByEnter, {275, 300}, static_cast<int>(list.ChainLength()));
  logic.Run(Action::kOpenFolderByEnter, {275, 300}, static_cast<int>(list.ChainLength()) + 1);
  StoppedDrive::LetGo();
  PollUntilDone(logic);
  EXPECT_EQ(logic.State().ChooserFolder(), testing::Inside(out_, "Sub"));
  EXPECT_TRUE(boxes.shown.empty());
}

// A drive that does not tell its name in time is listed without one.
TEST_F(FormLogicTest, ADrivesNameComesWhenTheDriveGivesIt) {
  // Static, because a member function of a local class can use only the static variables around
  // it. Late keeps its thread looping until this turns false.
  static std::atomic<bool> slow_name{true};
  struct Named {
    static std::string Label(const std::string&) { return "BACKUP"; }
    static std::string Late(const std::string&) {
      while (slow_name) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return "LATE";
    }
  };
  FixedDriveList drives({{testing::Native("/"), "", &Named::Late}, {out_, "", &Named::Label}});
  Services named = With({.drives = &drives});
  named.drive_time_limit = std::chrono::milliseconds(100);
  FormLogic logic(named);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  AfterAction after = logic.Run(Action::kShowChooser, {275, 104});
  EXPECT_EQ(after.view.chooser.drives[1].text, out_);  // listed at once, its name on the way
  // Both drives contain the folder; the chooser selects out_, the closer one, and not the root.
  EXPECT_EQ(after.view.chooser.drive, 1);
  // Ends when BACKUP has arrived and the other drive has used up its 100 ms. The last poll that
  // had an effect holds the finished list.
  while (logic.Waiting()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (AfterAction polled = logic.Poll({275, 300}); polled.ran) after = polled;
  }
  // Set only after the loop, so that LATE cannot arrive in time. Without it, the thread in Late
  // would go on looping.
  slow_name = false;
  EXPECT_EQ(after.view.chooser.drives[1].text, out_ + " [BACKUP]");
  EXPECT_EQ(after.view.chooser.drives[0].text, testing::Native("/"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormLogicTest, TheSessionsEndSavesAsACloseDoesButNotDuringAnAction) {
  struct SessionEndingBoxes : testing::RecordingMessageBoxes {
    void Show(const Message& message) override {
      RecordingMessageBoxes::Show(message);
      // Called while the copy is still showing its message: it must refuse and save nothing, so
      // the file still names the old source below.
      saved_inside = logic->SessionEnds();
    }
    FormLogic* logic = nullptr;
    bool saved_inside = true;
  } ending;
  FormLogic logic(With({.message_boxes = &ending}));
  ending.logic = &logic;
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  logic.State().SetSourceText(folder / "missing.txt");
  logic.Run(Action::kCopy, {275, 104});
  EXPECT_FALSE(ending.saved_inside);
  const SettingsFile stored(folder / "app/velmo.ini");
  EXPECT_EQ(stored.ReadSettingText("Files", "Source", ""), folder / "report.txt");

  EXPECT_TRUE(logic.SessionEnds());
  EXPECT_EQ(stored.ReadSettingText("Files", "Source", ""), folder / "missing.txt");
  // Still the one message from the copy: saving at the session's end adds no box of its own.
  EXPECT_EQ(ending.Texts(), std::vector<std::string>{"File to copy not found"});
}

// A job saved in the ANSI code page, as Windows' own profile functions and older copies of the
// program save it, with letters outside ASCII in its paths: the start-up copy finds the source
// and copies it into the target folder, and a toggle and the close change the bytes of the
// toggled option's line alone.
TEST(FormLogicAnsiTest, AJobInTheAnsiCodePageIsCopiedAndKeptByteForByte) {
  // The job below is written in code page 1252; under another one its bytes would stand for other
  // letters and the paths would not be found.
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  testing::ScriptedWorld world;
  // The literal is split because a hex escape takes in the hex digits that follow it, and the "e"
  // of "e.txt" is one.
  const std::string name =
      "Bericht_f\xC3\xBCr M\xC3\xBC\xC3\x9F"
      "e.txt";                                                                       // ü, ß
  fs::create_directories(NativePath(world.folder / "Sicherung_\xC3\xA9t\xC3\xA9"));  // é
  // Already spelt as the close writes it, canonical and with its trailing separator, so that
  // saving leaves the Target line's bytes alone.
  const std::string target = WithTrailingSeparator(
      PathText(fs::canonical(NativePath(world.folder / "Sicherung_\xC3\xA9t\xC3\xA9"))));
  const std::string source =
      PathText(fs::canonical(world.folder.Path())) + kPreferredSeparator + name;
  testing::WriteFile(source, "report");
  const std::string ini_path = world.folder / "app/velmo.ini";
  // Turns the UTF-8 text into one byte per letter: "ü" goes from C3 BC to FC.
  const std::string ini = testing::Windows1252(
      "[Execution]\r\nImmediate=1\r\n[Name]\r\nAuto=0\r\n"
      "[Files]\r\nSource=" +
      source + "\r\nTarget=" + target + "\r\n");
  testing::WriteFile(ini_path, ini);

  FormLogic logic(world.services);
  logic.Start({kWindowWidth, kAsBuiltWindowHeight});
  EXPECT_EQ(world.boxes.Texts(), std::vector<std::string>{});
  EXPECT_TRUE(logic.StartCompleted());
  EXPECT_EQ(logic.View().options[0].text, "DONE");
  EXPECT_EQ(testing::ReadFile(target + name), "report");

  EXPECT_TRUE(logic.Run(Action::kToggleAutoName, {275, 104}).ran);
  EXPECT_EQ(logic.CloseRequested(), FormLogic::CloseAnswer::kClose);
  std::string toggled = ini;
  // The first "Auto=0" is the one under [Name], which comes before any path, so a folder's name
  // cannot be hit by mistake.
  toggled.replace(toggled.find("Auto=0"), 6, "Auto=1");
  EXPECT_EQ(testing::ReadFile(ini_path), toggled);
}

}  // namespace
}  // namespace tarnwick
