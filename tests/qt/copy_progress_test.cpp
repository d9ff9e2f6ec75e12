#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/replacement_file.h"
#include "qt/copy_progress_painter.h"
#include "qt/directory_list.h"
#include "qt/main_window.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::WriteFile;

// Counts the blocks a copy writes and lets a test act in the middle of one.
struct BlockWatch {
  static inline int written = 0;
  static inline std::function<void(int)> on_block;
  static Result<std::size_t> Write(ReplacementFile& output, const char* data, std::size_t size) {
    ++written;
    if (on_block) on_block(written);
    return output.Write(data, size);
  }
};

QProgressDialog* ProgressBox() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QProgressDialog*>(window); box != nullptr && box->isVisible()) {
      return box;
    }
  }
  return nullptr;
}

// A 4 MB copy into a folder that holds an earlier copy, with the box shown at once.
class CopyProgressTest : public ::testing::Test {
 protected:
  CopyProgressTest() {
    fs::create_directories(world_.folder.Path() / "out");
    out_ = fs::canonical(world_.folder.Path() / "out").string();
    source_ = world_.folder / "big.bin";
    WriteFile(source_, std::string(4 << 20, 'x'));
    WriteFile(out_ + "/big.bin", "the earlier copy");
    WriteFile(world_.folder / "app/velmo.ini",
              "[Files]\nSource=" + source_ + "\nTarget=" + out_ + "\n");
    BlockWatch::written = 0;
  }
  ~CopyProgressTest() override { BlockWatch::on_block = nullptr; }

  // Runs `action` the next time the copy lets events through.
  static void WhileCopying(std::function<void()> action) {
    QTimer::singleShot(0, QApplication::instance(), std::move(action));
  }

  testing::ScriptedWorld world_;
  CopyProgressPainter painter_{{.show_after_ms = 0, .events_every_ms = 0}};
  Services services_ = world_.With({.copy_progress = &painter_, .write_block = &BlockWatch::Write});
  std::string out_;
  std::string source_;
};

TEST_F(CopyProgressTest, CancelStopsTheCopyWhileTheWindowTakesNoInput) {
  TForm1 form(services_);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);  // the chooser
  auto* list = form.findChild<DirectoryList*>("Dir");
  ASSERT_NE(list, nullptr);
  auto* copy_button = form.findChild<QPushButton*>("Button1");
  copy_button->setFocus();
  const int list_row = list->currentIndex().row();

  bool box_shown = false;
  QWidget* focus_meanwhile = nullptr;
  BlockWatch::on_block = [&](int block) {
    if (block == 200) {
      WhileCopying([&] {
        box_shown = ProgressBox() != nullptr;
        // Clicks, a double-click and keys meant for the window, as the window system hands
        // them in: none may arrive.
        QWindow* window = form.windowHandle();
        const QPoint toggle = form.findChild<QPushButton*>("Button6")->geometry().center();
        const QPoint first_folder =
            list->viewport()->mapTo(&form, list->visualRect(list->model()->index(0, 0)).center());
        QTest::mouseClick(window, Qt::LeftButton, {}, toggle);
        QTest::mouseClick(window, Qt::LeftButton, {}, first_folder);
        QTest::mouseDClick(window, Qt::LeftButton, {}, first_folder);
        QTest::keyClick(window, Qt::Key_Tab);
        focus_meanwhile = form.focusWidget();
        // Nor do events sent to a control directly.
        QTest::mouseClick(form.findChild<QPushButton*>("Button5"), Qt::LeftButton);
      });
    }
    if (block == 400) {
      WhileCopying([] {
        QProgressDialog* box = ProgressBox();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
      });
    }
  };
  QTest::mouseClick(copy_button, Qt::LeftButton);

  EXPECT_TRUE(box_shown);
  EXPECT_LT(BlockWatch::written, 1000);     // stopped long before its 2048 blocks
  EXPECT_TRUE(world_.boxes.shown.empty());  // the user asked for it: no warning
  EXPECT_EQ(ReadFile(out_ + "/big.bin"), "the earlier copy");
  EXPECT_TRUE(fs::exists(source_));
  EXPECT_EQ(form.State().TargetText(), out_ + "/");
  EXPECT_EQ(form.findChild<QPushButton*>("Button4")->text(), "Auto Execute: Off");  // no DONE

  // Nothing the user did to the window during the copy took effect.
  EXPECT_EQ(form.findChild<QPushButton*>("Button6")->text(), "Auto Name: Off");
  EXPECT_EQ(form.findChild<QPushButton*>("Button5")->text(), "Auto Delete: Off");
  EXPECT_EQ(SettingsFile(world_.folder / "app/velmo.ini").ReadSettingText("Name", "Auto", "absent"),
            "absent");
  EXPECT_EQ(list->currentIndex().row(), list_row);
  EXPECT_EQ(form.State().ChooserFolder(), out_);
  EXPECT_EQ(focus_meanwhile, copy_button);
  EXPECT_EQ(ProgressBox(), nullptr);

  // Afterwards the window takes input again.
  QTest::mouseClick(form.findChild<QPushButton*>("Button6"), Qt::LeftButton);
  EXPECT_EQ(form.findChild<QPushButton*>("Button6")->text(), "Auto Name: On");
}

TEST_F(CopyProgressTest, AnUncancelledCopyCompletes) {
  TForm1 form(services_);
  form.show();
  QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);

  EXPECT_EQ(BlockWatch::written, 2048);
  EXPECT_EQ(fs::file_size(out_ + "/big.bin"), 4u << 20);
  EXPECT_EQ(form.findChild<QPushButton*>("Button4")->text(), "DONE");
  EXPECT_EQ(ProgressBox(), nullptr);
}

}  // namespace
}  // namespace tarnwick
