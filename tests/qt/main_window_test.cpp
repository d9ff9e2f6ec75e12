/*
 * Drives the application's main window with synthetic mouse, key and accessibility input and
 * compares what it shows, stores and copies with fixed expectations. A typical test writes the
 * settings, opens the window, acts on named controls, then reads back captions, the window's state
 * or the settings file. Dialogs, message boxes and the link opener are scripted by the fixture's
 * base, so a test sets their answers before the click that asks for them. Drives answer later than
 * the click, so tests that move the chooser settle before they look. The locale tests at the end
 * need no window and check date and clock formats and the automatic file names built from them.
 */
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <set>

#include "commands/selection.h"
#include "copy/auto_name.h"
#include "qt/directory_list.h"
#include "qt/drive_selector.h"
#include "qt/find_control.h"
#include "qt/qt_platform.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// The scripted world is a base and the window a member, so the window is destroyed first and the
// services it was built with outlive it. Protected inheritance lets the tests use the world's
// folder, boxes and dialogs by their bare names.
class MainWindowTest : public ::testing::Test, protected testing::ScriptedWorld {
 protected:
  MainWindowTest() {
    fs::create_directories(folder.Path() / "out/Sub");
    // Resolved after the folder exists, since canonical() fails on a missing path. Tests compare
    // this text with the process's current directory, which comes back with links resolved, so a
    // temporary folder reached through a link would otherwise not match.
    out_ = fs::canonical(folder.Path() / "out").string();
    source_ = folder / "report.txt";
    WriteFile(source_, "report");
  }

  // Call this before Open(): the saved target and options are acted on while the window is being
  // built, as the start-up copy shows.
  void Settings(const std::string& contents) { WriteFile(folder / "app/velmo.ini", contents); }
  // Reads through a fresh SettingsFile, so a test sees what reached the disk and not what the
  // window remembers. A key that was not written gives "absent", which keeps it apart from a
  // stored "0".
  std::string Stored(const char* section, const char* key) {
    return SettingsFile(folder / "app/velmo.ini").ReadSettingText(section, key, "absent");
  }

  // A second call builds the new window before the assignment destroys the old one, so control
  // pointers fetched earlier must not be used after it.
  TForm1& Open() {
    form_ = std::make_unique<TForm1>(services);
    form_->show();
    return *form_;
  }

  // Needs an open window. A missing control is recorded as a failure but still comes back as null,
  // so a test that goes on to use an uncertain one asserts the pointer first.
  template <typename T = QWidget>
  T* Control(const char* name) {
    return testing::FindControl<T>(*form_, name);
  }

  QString LabelText() { return Control<QLabel>("Label1")->text(); }

  // Until the drives have answered what the window asked them, as its timer polls for.
  void Settle() {
    // qWaitFor keeps the event loop running, which lets the window's timer fire. If the logic
    // still waits after 5 seconds, this is a failure, but the test goes on.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->Logic().Waiting(); }, 5000));
    // The logic having no open question does not yet mean the controls are up to date, so events
    // get a further 60 ms to run.
    QTest::qWait(60);
  }

  // The folder list's row of `folder`; -1 when it does not show it.
  int RowOf(const std::string& folder) {
    auto* list = Control<DirectoryList>("Dir");
    // The comparison is on exact text, so a folder asked for with a closing slash does not match a
    // row without one. A missing list skips the loop and also gives -1.
    for (int row = 0; list != nullptr && row < list->model()->rowCount(); ++row) {
      if (list->FolderAt(row).toStdString() == folder) return row;
    }
    return -1;
  }

  // Null until Open() or until a test that needs its own services builds the window itself.
  std::unique_ptr<TForm1> form_;
  std::string out_;
  std::string source_;
};

// The window follows the control table: every control by its name, at its place, with its
// hint, caption and accessible name, and Tab going round them in the table's order.
TEST_F(MainWindowTest, FollowsTheControlTable) {
  Open();
  EXPECT_EQ(form_->size(), QSize(267, 77));  // collapsed: 275 by 104 with the frame
  EXPECT_EQ(form_->windowTitle(), "Hollenby Tarnwick");
  // Unfolds the chooser before the controls are compared. The view is taken after the click so
  // that the captions computed from it belong to the same state as the buttons.
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  const WindowView view = form_->Logic().View();
  for (const layout::Control& row : layout::kControls) {
    SCOPED_TRACE(row.name);
    QWidget* control = Control(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(form_->Control(row.name), control);
    // A table row without a parent lies on the window itself. The parent is checked before the
    // place because a widget's geometry is relative to its parent.
    const QWidget* parent = row.parent != nullptr ? Control(row.parent) : form_.get();
    EXPECT_EQ(control->parentWidget(), parent);
    const QRect place(row.place.left, row.place.top, row.place.width, row.place.height);
    if (row.kind == layout::Kind::kLink) {
      EXPECT_EQ(control->pos(), place.topLeft());  // sized to its text
    } else {
      EXPECT_EQ(control->geometry(), place);
    }
    EXPECT_EQ(control->toolTip().toStdString(), row.hint);
    // Both conditions count: a negative tab value takes a control out of the Tab order, and a
    // panel takes no focus whatever its tab value is.
    EXPECT_EQ(control->focusPolicy() != Qt::NoFocus,
              row.tab >= 0 && row.kind != layout::Kind::kPanel);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      if (row.caption == layout::Caption::kText || row.caption == layout::Caption::kOption) {
        EXPECT_EQ(button->text().toStdString(), CaptionText(row, view));
      }
    }
    if (row.accessible_name != nullptr && *row.accessible_name != '\0') {
      EXPECT_EQ(control->accessibleName().toStdString(), row.accessible_name);
    }
  }
  EXPECT_EQ(Control<QLabel>("URLlabel")->text().toStdString(), layout::kProjectPage);
  EXPECT_EQ(Control<QPlainTextEdit>("Memo1")->toPlainText().toStdString(), AboutText("\n"));

  std::vector<std::string> expected;
  for (const layout::Control* row : TabOrder()) expected.emplace_back(row->name);
  std::vector<std::string> order;
  // The focus chain is a ring, so the walk takes as many steps as there are expected names,
  // starting at Button1. A control missing from the chain or out of place shifts the names after
  // it and fails the comparison.
  QWidget* widget = Control("Button1");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    order.push_back(widget->objectName().toStdString());
    widget = widget->nextInFocusChain();
    // The chain also holds widgets Tab does not stop at, such as panels, and unnamed inner ones of
    // compound controls. They are skipped so that what remains can be compared with the table.
    while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty()) {
      widget = widget->nextInFocusChain();
    }
  }
  EXPECT_EQ(order, expected);
}

// The test writes no settings before opening, so these captions are the defaults, and starting
// without saved values must not bring up a message box.
TEST_F(MainWindowTest, FirstStartShowsTheDefaults) {
  Open();
  EXPECT_EQ(Control<QPushButton>("Button1")->text(), "c:\\some\\file");
  EXPECT_EQ(LabelText(), "Target");
  EXPECT_EQ(Control<QPushButton>("Button4")->text(), "Auto Execute: Off");
  EXPECT_EQ(Control<QPushButton>("Button5")->text(), "Auto Delete: Off");
  EXPECT_EQ(Control<QPushButton>("Button6")->text(), "Auto Name: Off");
  EXPECT_TRUE(boxes.shown.empty());
}

// Each flag is read from the file straight after its click, with the window still open, so a flag
// saved no earlier than on closing would fail. The dragged size, 400 by 120, matches neither the
// folded nor the unfolded window, so a handler that set either size would show.
TEST_F(MainWindowTest, TogglesWriteAtOnceAndShowWhatWasWritten) {
  Open();
  form_->resize(400, 120);  // dragged by the user: no handler snaps it back
  QTest::mouseClick(Control("Button6"), Qt::LeftButton);
  EXPECT_EQ(Control<QPushButton>("Button6")->text(), "Auto Name: On");
  EXPECT_EQ(Stored("Name", "Auto"), "1");
  QTest::mouseClick(Control("Button5"), Qt::LeftButton);
  EXPECT_EQ(Control<QPushButton>("Button5")->text(), "Auto Delete: On");
  EXPECT_EQ(Stored("Delete", "Auto"), "1");
  QTest::mouseClick(Control("Button4"), Qt::LeftButton);
  EXPECT_EQ(Control<QPushButton>("Button4")->text(), "Auto Execute: On");
  EXPECT_EQ(Stored("Execution", "Immediate"), "1");
  EXPECT_EQ(form_->size(), QSize(400, 120));
}

TEST_F(MainWindowTest, ChosenFileIsCopiedToTheChosenFolder) {
  Settings("[Files]\nTarget=" + out_ + "\n");
  Open();
  // The scripted dialog returns this path when Button2 asks for a file, so it has to be set before
  // the click.
  file_dialog.answer = source_;
  QTest::mouseClick(Control("Button2"), Qt::LeftButton);
  EXPECT_EQ(Control<QPushButton>("Button1")->text().toStdString(), source_);

  QTest::mouseClick(Control("Button1"), Qt::LeftButton);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadFile(out_ + "/report.txt"), "report");
  EXPECT_EQ(Control<QPushButton>("Button4")->text(), "DONE");
  // The setting named the folder without a closing slash; after the copy the target text carries
  // one.
  EXPECT_EQ(form_->State().TargetText(), out_ + "/");
}

TEST_F(MainWindowTest, TextsShowLiterally) {
  Open();
  file_dialog.answer = "/data/R&D <b>bold</b>.txt";
  QTest::mouseClick(Control("Button2"), Qt::LeftButton);
  auto* button = Control<QPushButton>("Button1");
  EXPECT_EQ(button->text(), "/data/R&&D <b>bold</b>.txt");  // "&&" draws one "&"
  // A QLabel left to itself guesses whether its text is rich text, so a path containing tags could
  // be drawn formatted. Fixing the format to plain text rules that out.
  EXPECT_EQ(Control<QLabel>("Label1")->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, ToExpandsAndDoubleClicksCollapse) {
  Open();
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  EXPECT_EQ(form_->size(), QSize(267, 273));
  // A text edit receives its mouse events on its viewport, so the double-click is aimed there and
  // not at the control itself.
  QTest::mouseDClick(Control<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
  EXPECT_EQ(form_->size(), QSize(267, 77));
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  QTest::mouseDClick(Control("Panel2"), Qt::LeftButton, {}, QPoint(129, 100));
  EXPECT_EQ(form_->size(), QSize(267, 77));

  // Folded away, nothing is rebuilt: the chooser keeps its place when it comes back.
  QWidget* list = Control("Dir");
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  EXPECT_EQ(Control("Dir"), list);
}

TEST_F(MainWindowTest, HeightCommandsWorkAfterTheUserResized) {
  // Dragging leaves the window at a height that the last command did not give it. A handler that
  // flipped a remembered folded flag, in place of setting the height, would go the wrong way here.
  struct Case {
    const char* before;  // a control pressed first, or nothing
    QSize dragged_to;
    const char* pressed;
    QSize expected;
  };
  // In the second case Button3 unfolds to 273, the drag brings the height down to 77, and Button3
  // must unfold to 273 again. In the third the window is dragged to 300 by 150, and the
  // double-click sets the height to 77 but leaves the width at 300.
  const Case cases[] = {
      {nullptr, {267, 273}, "Memo1", {267, 77}},
      {"Button3", {267, 77}, "Button3", {267, 273}},
      {"Button3", {300, 150}, "Panel2", {300, 77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    Open();
    if (c.before != nullptr) QTest::mouseClick(Control(c.before), Qt::LeftButton);
    form_->resize(c.dragged_to);
    // Delivers what the resize has queued, so the controls have followed the new size before the
    // next press.
    QApplication::processEvents();
    if (std::string(c.pressed) == "Memo1") {
      QTest::mouseDClick(Control<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
    } else if (std::string(c.pressed) == "Panel2") {
      QTest::mouseDClick(Control("Panel2"), Qt::LeftButton, {}, QPoint(129, 60));
    } else {
      QTest::mouseClick(Control(c.pressed), Qt::LeftButton);
    }
    EXPECT_EQ(form_->size(), c.expected);
  }
}

// Button3 is not pressed here: height alone has to bring up the chooser. Checking the first row as
// well as the visibility shows that the list has been filled and not merely uncovered.
TEST_F(MainWindowTest, DraggingTheWindowTallerRevealsTheChooser) {
  Open();
  form_->resize(267, 273);
  QApplication::processEvents();
  ASSERT_NE(form_->findChild<DirectoryList*>("Dir"), nullptr);
  EXPECT_EQ(Control<DirectoryList>("Dir")->FolderAt(0).toStdString(), testing::Native("/"));
  EXPECT_TRUE(Control("Dir")->isVisible());
}

// Bold is checked along with the size because replacing the whole font, rather than changing its
// point size, could lose it.
TEST_F(MainWindowTest, LabelDoubleClickShrinksTheFontForGood) {
  Open();
  QTest::mouseDClick(Control("Label1"), Qt::LeftButton);
  EXPECT_EQ(Control("Label1")->font().pointSize(), 10);
  EXPECT_TRUE(Control("Label1")->font().bold());
}

TEST_F(MainWindowTest, DirectoryListDoubleClickMovesTheTarget) {
  Settings("[Files]\nTarget=" + out_ + "/\n");
  Open();
  EXPECT_EQ(LabelText().toStdString(), out_);
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  auto* list = Control<DirectoryList>("Dir");
  ASSERT_NE(list, nullptr);
  const int own_row = RowOf(out_);
  ASSERT_GE(own_row, 0);
  ASSERT_EQ(list->FolderAt(own_row + 1).toStdString(), out_ + "/Sub");

  // A marker that is no real target. Without it the later comparison could pass on a value already
  // there and would not prove that the handler wrote the target.
  form_->State().SetTargetText("x");
  // Emits the list's signal directly with a row and true for a double-click; false further down
  // stands for Enter. The row after the shown folder's own is its first subfolder, here Sub.
  emit list->FolderActivated(own_row + 1, true);
  Settle();
  EXPECT_EQ(form_->State().TargetText(), out_ + "/Sub");
  EXPECT_EQ(form_->State().ChooserFolder(), out_ + "/Sub");
  EXPECT_EQ(list->FolderAt(RowOf(out_ + "/Sub")).toStdString(), out_ + "/Sub");
  EXPECT_EQ(list->SelectedRow(), RowOf(out_ + "/Sub"));
  // The move reaches beyond the window: the current directory of the whole process follows the
  // chooser.
  EXPECT_EQ(fs::current_path().string(), out_ + "/Sub");

  // Double-clicking the shown folder's own item keeps the whole path the handler wrote.
  form_->State().SetTargetText("x");
  emit list->FolderActivated(RowOf(out_ + "/Sub"), true);
  Settle();
  EXPECT_EQ(form_->State().TargetText(), out_ + "/Sub");

  // Enter moves the chooser too.
  const std::string long_name = out_ + "/Sub/" + std::string(30, 'n');
  // Sub was listed before this folder existed, so its rows lack it. Going up to out_ and down
  // again makes the chooser list Sub anew, and each Settle() lets the list fill before RowOf()
  // searches it. Thirty letters make the path long, and the target must still hold it whole.
  fs::create_directories(long_name);
  emit list->FolderActivated(RowOf(out_), false);  // out, listed anew
  Settle();
  emit list->FolderActivated(RowOf(out_ + "/Sub"), false);
  Settle();
  emit list->FolderActivated(RowOf(long_name), false);
  Settle();
  EXPECT_EQ(form_->State().TargetText(), long_name);
}

TEST_F(MainWindowTest, UnreachableDriveIsAnErrorAndChangesNothing) {
  Settings("[Files]\nTarget=" + out_ + "/\n");
  // The second entry names a folder that is not created, so opening it fails with "No such file or
  // directory". The first is the drive the chooser stands on and must return to.
  FixedDriveList drives({{"/", ""}, {folder / "unplugged", ""}});
  // With() replaces the drive list for this window while the test still watches the fixture's
  // scripted message boxes.
  form_ = std::make_unique<TForm1>(With({.drives = &drives}));
  form_->show();
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  auto* selector = Control<DriveSelector>("DriveComboBox1");
  ASSERT_NE(selector, nullptr);
  emit selector->DriveChosen(1, false);
  Settle();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Hollenby Tarnwick");
  EXPECT_EQ(boxes.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(boxes.shown[0].text,
            "Cannot open the folder " + folder / "unplugged" + ": No such file or directory.");
  EXPECT_EQ(form_->State().ChooserFolder(), out_);
  EXPECT_EQ(form_->State().TargetText(), out_);
  EXPECT_EQ(selector->currentIndex(), 0);  // back on the chooser's drive
}

TEST_F(MainWindowTest, LinkOpensTheProjectPage) {
  Open();
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);  // the link is with the chooser
  QTest::mouseClick(Control("URLlabel"), Qt::LeftButton);
  // Comparing the whole list also proves that one click opens the page once.
  EXPECT_EQ(opener.opened, std::vector<std::string>{layout::kProjectPage});
}

TEST_F(MainWindowTest, CloseSavesAndAFailedSaveCanKeepTheWindowOpen) {
  Settings("[Files]\nTarget=" + out_ + "/\n");
  Open();
  EXPECT_TRUE(form_->close());
  // The target was read with a closing slash and is saved without it. The source is saved too,
  // although it is still the default and nobody chose a file.
  EXPECT_EQ(Stored("Files", "Target"), out_);
  EXPECT_EQ(Stored("Files", "Source"), "c:\\some\\file");

  // Replace the settings file with a folder: the save fails.
  fs::remove(folder / "app/velmo.ini");
  // A folder cannot be opened for writing as a file, so the save fails whatever rights the user
  // running the test has. The file has to be removed first to free the name.
  fs::create_directories(folder.Path() / "app/velmo.ini");
  form_->show();
  // The scripted answer to the question asked after the failed save: false keeps the window open,
  // true lets it close although nothing could be saved.
  boxes.answer = false;
  EXPECT_FALSE(form_->close());
  EXPECT_TRUE(form_->isVisible());
  boxes.answer = true;
  EXPECT_TRUE(form_->close());
}

TEST_F(MainWindowTest, CloseDuringAHandlerWaitsUntilItHasReturned) {
  Open();
  // Closes the window from within a message box, while the command that raised the box is still on
  // the call stack. The two flags start at the values that fail the test, so a box that never
  // appears cannot pass unnoticed.
  struct ClosingBoxes : testing::RecordingMessageBoxes {
    void Show(const Message& message) override {
      RecordingMessageBoxes::Show(message);
      closed_inside = form->close();  // arrives while the copy command is still running
      visible_inside = form->isVisible();
    }
    TForm1* form = nullptr;
    bool closed_inside = true;
    bool visible_inside = false;
  } closing_boxes;
  form_.reset();
  const Services closing_services = With({.message_boxes = &closing_boxes});
  form_ = std::make_unique<TForm1>(closing_services);
  form_->show();
  // Has to be set before the click, because Show() follows this pointer.
  closing_boxes.form = form_.get();
  form_->State().SetSourceText(folder / "missing.txt");
  QTest::mouseClick(Control("Button1"), Qt::LeftButton);
  EXPECT_EQ(closing_boxes.Texts(), std::vector<std::string>{"File to copy not found"});
  EXPECT_FALSE(closing_boxes.closed_inside);
  EXPECT_TRUE(closing_boxes.visible_inside);
  EXPECT_FALSE(form_->isVisible());  // closed once the handler was done
  // The delayed close still saves: the missing source, put into the state by hand, is now in the
  // file.
  EXPECT_EQ(Stored("Files", "Source"), folder / "missing.txt");
}

// A normal start folds the window to a height of 77 and puts the source on Button1. Here the error
// comes first, so the window keeps the size and the caption it was built with, yet it must still
// appear.
TEST_F(MainWindowTest, VanishedTargetStillShowsTheWindowAsBuilt) {
  Settings("[Files]\nTarget=" + folder / "gone/" + "\n");
  Open();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(form_->size(), QSize(267, 275));
  EXPECT_EQ(Control<QPushButton>("Button1")->text(), "Select File to Copy");
}

TEST_F(MainWindowTest, EnterPressesTheFocusedButton) {
  Open();
  // Key presses go to whichever control has the focus, and a control has it only while its window
  // is active.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  struct Case {
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* caption;  // the button's caption afterwards
  };
  // The cases share one window, so their order matters: the first turns Auto Name on and the
  // second turns it off again, which is why "0" is stored at the end. The Ctrl+Return case follows
  // the one that switched Auto Execute on and must leave it on.
  const Case cases[] = {
      {"Button6", Qt::Key_Return, Qt::NoModifier, "Auto Name: On"},
      {"Button6", Qt::Key_Enter, Qt::KeypadModifier, "Auto Name: Off"},
      {"Button5", Qt::Key_Return, Qt::NoModifier, "Auto Delete: On"},
      {"Button4", Qt::Key_Space, Qt::NoModifier, "Auto Execute: On"},
      {"Button4", Qt::Key_Return, Qt::ControlModifier, "Auto Execute: On"},  // not a plain Enter
  };
  for (const Case& c : cases) {
    auto* button = Control<QPushButton>(c.button);
    button->setFocus();
    QTest::keyClick(static_cast<QWidget*>(nullptr), c.key, c.modifiers);  // to the focused control
    EXPECT_EQ(button->text(), c.caption) << c.button << " " << c.key;
  }
  EXPECT_EQ(Stored("Name", "Auto"), "0");
  EXPECT_EQ(Stored("Delete", "Auto"), "1");

  // This button's effect shows in the window's height and not in its caption, so it is checked
  // apart from the table.
  Control("Button3")->setFocus();
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  EXPECT_EQ(form_->size(), QSize(267, 273));
}

// Every control Tab stops at, going twice round the window.
std::set<std::string> TabStops() {
  std::set<std::string> stops;
  // The unfolded window has ten stops, so 24 presses go round twice with four to spare, wherever
  // the focus starts. The set drops repeats and order, leaving which controls were reached.
  for (int i = 0; i < 24; ++i) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    if (QWidget* focus = QApplication::focusWidget())
      stops.insert(focus->objectName().toStdString());
  }
  return stops;
}

TEST_F(MainWindowTest, ControlsOutOfViewTakeNoFocus) {
  Open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  const std::set<std::string> buttons = {"Button1", "Button2", "Button3",
                                         "Button4", "Button5", "Button6"};

  QTest::mouseClick(Control("Button3"), Qt::LeftButton);
  std::set<std::string> all = buttons;
  all.insert({"Dir", "DriveComboBox1", "URLlabel", "Memo1"});
  EXPECT_EQ(TabStops(), all);

  // Collapsed again: the chooser and the about text are below the window's lower edge.
  Control("Dir")->setFocus();
  // Folds the window while the list has the focus, so the focus sits on a control that is just
  // going out of view when Tab is next pressed.
  QTest::mouseDClick(Control<QPlainTextEdit>("Memo1")->viewport(), Qt::LeftButton);
  ASSERT_EQ(form_->size(), QSize(267, 77));
  EXPECT_EQ(TabStops(), buttons);
  // Asks for the focus directly: a control out of view must refuse it from code as well as from
  // Tab.
  Control("Dir")->setFocus();
  EXPECT_FALSE(Control("Dir")->hasFocus());

  // Dragged a little taller: the drive selector and the top of the about text come into view,
  // the list not yet.
  form_->resize(267, 100);
  QApplication::processEvents();
  std::set<std::string> partly = buttons;
  partly.insert({"DriveComboBox1", "Memo1"});
  EXPECT_EQ(TabStops(), partly);

  // Dragged narrow: the right-hand buttons and the about text are out of view.
  form_->resize(150, 273);
  QApplication::processEvents();
  // At a width of 150 Button5 is lost but Memo1 stays a stop, as part of it still shows. Narrowing
  // by another 20 pixels takes Memo1 out too, so partial visibility is enough to keep a control
  // reachable.
  EXPECT_EQ(TabStops(),
            (std::set<std::string>{"Button1", "Button2", "Button3", "Button4", "Button6", "Dir",
                                   "DriveComboBox1", "URLlabel", "Memo1"}));
  form_->resize(130, 273);
  QApplication::processEvents();
  EXPECT_EQ(TabStops(), (std::set<std::string>{"Button1", "Button2", "Button3", "Button4",
                                               "Button6", "Dir", "DriveComboBox1", "URLlabel"}));
}

TEST_F(MainWindowTest, CopyButtonShowsALongSourceWithItsFileName) {
  Open();
  const std::string source =
      "/home/someone/projects/nightly/exports/" + std::string(20, 'x') + "/quarterly report.txt";
  file_dialog.answer = source;
  QTest::mouseClick(Control("Button2"), Qt::LeftButton);

  auto* button = Control<QPushButton>("Button1");
  const QString face = button->text();
  // How much of the middle is cut depends on the font, so the test checks the start, the full file
  // name at the end and that the face fits the button. The state and the accessible description
  // must keep the whole path.
  EXPECT_TRUE(face.startsWith("/...")) << face.toStdString();
  EXPECT_TRUE(face.endsWith("/quarterly report.txt")) << face.toStdString();
  EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(face), button->width());
  EXPECT_EQ(form_->State().SourceText(), source);
  EXPECT_EQ(button->accessibleDescription().toStdString(), source);
}

// What a screen reader is told: every accessible object under `object`, by name.
void CollectAccessible(QAccessibleInterface* object, std::vector<QAccessibleInterface*>& all) {
  // Goes depth first, adding an object before its children, so the caller's root comes first. The
  // object must not be null, as its children are asked for at once.
  all.push_back(object);
  for (int i = 0; i < object->childCount(); ++i) CollectAccessible(object->child(i), all);
}

TEST_F(MainWindowTest, ScreenReadersHearNamesForEveryControlAndNoHiddenCaption) {
  const std::string target = out_ + "/a folder name too long for the target label";
  fs::create_directories(target);
  Settings("[Files]\nSource=" + source_ + "\nTarget=" + target + "\n");
  Open();
  // A precondition: if the label had room for the whole target, the last check would not show that
  // its accessible name is independent of the shortened text.
  ASSERT_NE(LabelText().toStdString(), target);  // shortened
  QTest::mouseClick(Control("Button3"), Qt::LeftButton);

  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), "Hollenby Tarnwick");
  std::vector<QAccessibleInterface*> all;
  CollectAccessible(window, all);
  std::map<std::string, std::pair<std::string, std::string>> by_control;
  for (QAccessibleInterface* object : all) {
    EXPECT_NE(object->text(QAccessible::Name), "Panel1");
    // Some accessible objects, such as the items of a list, have no widget of their own. Their
    // names are checked above, but they cannot be filed under a control's name. A control absent
    // from the map later yields empty texts and fails its comparison.
    if (object->object() == nullptr) continue;
    by_control[object->object()->objectName().toStdString()] = {
        object->text(QAccessible::Name).toStdString(),
        object->text(QAccessible::Description).toStdString()};
  }
  EXPECT_EQ(by_control["Button1"], std::make_pair(std::string("Copy"), source_));
  EXPECT_EQ(by_control["Button2"].first, "From");
  EXPECT_EQ(by_control["Dir"].first, "Folders");
  EXPECT_EQ(by_control["DriveComboBox1"].first, "Drive");
  EXPECT_EQ(by_control["Memo1"].first, "About Tarnwick");
  EXPECT_EQ(by_control["URLlabel"].first, layout::kProjectPage);
  EXPECT_EQ(by_control["Label1"].first, target);  // whole, not as the label shortens it
}

TEST_F(MainWindowTest, ScreenReadersHearTheOptionsAsSwitchesThatFollowTheStoredFlags) {
  Settings("[Execution]\nImmediate=1\n[Files]\nSource=" + source_ + "\nTarget=" + out_ + "\n");
  Open();
  // Auto Execute is stored as on, so the copy has already run during start-up and the face reads
  // "DONE". That makes Button4 the case where the accessible name must differ from the visible
  // caption.
  ASSERT_EQ(Control<QPushButton>("Button4")->text(), "DONE");
  struct Case {
    const char* button;
    const char* name;
    bool checked;
  };
  const Case at_start[] = {{"Button4", "Auto Execute", true},
                           {"Button5", "Auto Delete", false},
                           {"Button6", "Auto Name", false}};
  for (const Case& c : at_start) {
    auto* button = Control<QPushButton>(c.button);
    QAccessibleInterface* option = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->role(), QAccessible::CheckBox) << c.button;
    EXPECT_EQ(option->text(QAccessible::Name), c.name);
    // Its hint, or the face's "DONE" that the name does not say.
    EXPECT_EQ(option->text(QAccessible::Description),
              button->text() == "DONE" ? QString("DONE") : button->toolTip());
    EXPECT_TRUE(option->state().checkable) << c.button;
    EXPECT_EQ(option->state().checked, c.checked) << c.button;
    // The checked state told to a screen reader follows the stored option and not the button's own
    // checked property, which stays unused.
    EXPECT_FALSE(button->isCheckable()) << c.button;  // drawn as before: never pressed in
  }

  // Switched as a screen reader switches them. That the change is announced only the walk over
  // the real window can hear: events need a live accessibility bridge.
  for (const char* name : {"Button4", "Button6"}) {
    QAccessibleInterface* option = QAccessible::queryAccessibleInterface(Control(name));
    ASSERT_TRUE(option->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    option->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  }
  EXPECT_EQ(Stored("Execution", "Immediate"), "0");
  EXPECT_EQ(Stored("Name", "Auto"), "1");
  EXPECT_EQ(Control<QPushButton>("Button4")->text(), "Auto Execute: Off");
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(Control("Button4"))->state().checked);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(Control("Button6"))->state().checked);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("Button4"))->text(QAccessible::Name),
            "Auto Execute");
}

// The notification a screen reader speaks as it comes into view: its text while shown, empty
// while not.
std::string Notified(const TForm1& form) {
  // A missing or hidden announcer, or one with another role, gives an empty text, so a plain label
  // with the right words would not count as a notification.
  auto* announcer = form.findChild<QWidget*>("Announcer");
  if (announcer == nullptr || !announcer->isVisible()) return {};
  QAccessibleInterface* told = QAccessible::queryAccessibleInterface(announcer);
  if (told == nullptr || told->role() != QAccessible::Notification) return {};
  return told->text(QAccessible::Name).toStdString();
}

// Enter on "To" leaves the focus there, and no item of the folder list is told focused; in the
// list, its current item is. A completed copy comes into view as a notification named after
// where the copy went.
TEST_F(MainWindowTest, ScreenReadersHearFocusOnlyWhereItIsAndWhereACopyWent) {
  Settings("[Files]\nSource=" + source_ + "\nTarget=" + out_ + "\n");
  Open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(Notified(*form_), "");

  Control("Button3")->setFocus();
  QTest::keyClick(Control("Button3"), Qt::Key_Return);
  ASSERT_EQ(form_->size(), QSize(267, 273));
  Settle();
  EXPECT_TRUE(Control("Button3")->hasFocus());
  const auto focused_items = [this] {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Control("Dir"));
    int focused = 0;
    // Each focused flag adds 0 or 1. The list selects the shown folder even without the focus, so
    // this count tells a selected row from one reported as focused.
    for (int i = 0; i < list->childCount(); ++i) focused += list->child(i)->state().focused;
    return focused;
  };
  EXPECT_EQ(focused_items(), 0);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("Button3"))
                ->text(QAccessible::Description)
                .toStdString(),
            out_);
  Control("Dir")->setFocus();
  EXPECT_EQ(focused_items(), 1);

  QTest::mouseClick(Control("Button1"), Qt::LeftButton);
  ASSERT_EQ(ReadFile(out_ + "/report.txt"), "report");
  EXPECT_EQ(Notified(*form_), "Copied to " + out_ + "/report.txt");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("Button4"))
                ->text(QAccessible::Description)
                .toStdString(),
            "DONE");
}

// The start-up copy is told once the window is up, not before it shows, and a move says so.
TEST_F(MainWindowTest, TheStartUpMoveIsToldOnceTheWindowIsUp) {
  Settings("[Execution]\nImmediate=1\n[Delete]\nAuto=1\n[Files]\nSource=" + source_ +
           "\nTarget=" + out_ + "\n");
  // Built without Open() so that the time before show() can be observed: the copy is finished when
  // the constructor returns, while the notification must still be empty.
  form_ = std::make_unique<TForm1>(services);
  ASSERT_EQ(ReadFile(out_ + "/report.txt"), "report");
  EXPECT_EQ(Notified(*form_), "");
  form_->show();
  form_->activateWindow();
  const std::string moved = "Moved to " + out_ + "/report.txt";
  // The announcement may come some time after the window is up, so it is polled for up to 3
  // seconds while events run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Notified(*form_) == moved; }, 3000)) << Notified(*form_);
}

struct DisplayCase {
  const char* path;
  int width_in_chars;
  const char* shown;
};

struct LocaleCase {
  const char* name;
  const char* date_pattern;
  bool leading_zero;
  bool twelve_hour;
};

TEST(LocaleFormatsTest, ReadsDateAndClockConventionsFromQt) {
  const LocaleCase cases[] = {{"C", "M/d/yy", false, true},
                              {"en_US", "M/d/yy", false, true},
                              {"de_DE", "dd.MM.yy", true, false},
                              {"en_GB", "dd/MM/yyyy", true, false}};
  for (const LocaleCase& c : cases) {
    const LocaleFormats formats = LocaleFormatsFrom(QLocale(c.name));
    EXPECT_EQ(formats.short_date_pattern, c.date_pattern) << c.name;
    EXPECT_EQ(formats.hour_leading_zero, c.leading_zero) << c.name;
    EXPECT_EQ(formats.twelve_hour_clock, c.twelve_hour) << c.name;
  }
  // Month names count from zero, so index 2 is March. The two escaped bytes are the UTF-8 form of
  // the umlaut, which fixes the encoding of the names as well.
  EXPECT_EQ(LocaleFormatsFrom(QLocale("de_DE")).long_month_names[2], "M\xC3\xA4rz");
}

struct TimeLocaleCase {
  const char* lc_all;
  const char* lc_time;
  const char* lang;
  const char* auto_name;  // of /x/report.txt at 08:18:48 on 15 December 2026
};

TEST(LocaleFormatsTest, AutoNamesFollowTheTimeLocale) {
  // The rows fix the precedence: LC_ALL wins over LC_TIME, and LC_TIME over LANG. With German in
  // LC_ALL and British English in LC_TIME the date is 15.12.26, not 15-12-2026. Slashes and colons
  // become dashes in the name, while the dots of the German date stay.
  const TimeLocaleCase cases[] = {
      {"", "de_DE.UTF-8", "C.UTF-8", "15.12.26-08-18-48.txt"},
      {"", "C.UTF-8", "en_GB.UTF-8", "12-15-26-8-18-48 AM.txt"},  // the defaults, not Qt's C
      {"", "POSIX", "de_DE.UTF-8", "12-15-26-8-18-48 AM.txt"},
      {"de_DE.UTF-8", "en_GB.UTF-8", "C", "15.12.26-08-18-48.txt"},
      {"", "", "en_GB.UTF-8", "15-12-2026-08-18-48.txt"},
      {"", "", "", "12-15-26-8-18-48 AM.txt"},
      {"", "ar_EG.UTF-8", "", "15-12-2026-8-18-48 \xD8\xB5.txt"},  // no direction marks
  };
  // The hour 8 separates clocks with a leading zero ("08") from those without ("8"), and day 15
  // cannot be mistaken for a month, so each format gives a recognisable name.
  const LocalDateTime when{2026, 12, 15, 8, 18, 48};
  for (const TimeLocaleCase& c : cases) {
    const QString name = TimeLocaleName(c.lc_all, c.lc_time, c.lang);
    const LocaleFormats formats = LocaleFormatsFrom(QLocale(name));
    const AutoName auto_name{DatePart(when, formats), TimePart(when, formats)};
    // The date and time replace "report" in the name, and the source's .txt extension is kept.
    EXPECT_EQ(ComposeDestinationPath("", "/x/report.txt", auto_name), c.auto_name)
        << "LC_ALL=" << c.lc_all << " LC_TIME=" << c.lc_time << " LANG=" << c.lang;
  }
}

}  // namespace
}  // namespace tarnwick
