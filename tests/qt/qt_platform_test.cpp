#include "qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tarnwick {
namespace {

struct EnterCase {
  const char* name;
  Answer default_answer;
  bool answered_yes;
};

class QuestionTest : public ::testing::TestWithParam<EnterCase> {};

// Enter in a question box gives the answer the question names as its default.
TEST_P(QuestionTest, EnterGivesTheDefaultAnswer) {
  QMessageBox* asked = nullptr;
  QTimer press;
  press.setInterval(10);
  QObject::connect(&press, &QTimer::timeout, [&] {
    asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (asked == nullptr) return;  // not shown yet
    press.stop();
    QTest::keyClick(asked, Qt::Key_Return);
  });
  press.start();

  QtMessageBoxes boxes;
  const bool yes = boxes.Ask(
      {MessageIcon::kQuestion, "Hollenby Tarnwick", "Close anyway?", GetParam().default_answer});
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(yes, GetParam().answered_yes);
}

INSTANTIATE_TEST_SUITE_P(Defaults, QuestionTest,
                         ::testing::Values(EnterCase{"no", Answer::kNo, false},
                                           EnterCase{"yes", Answer::kYes, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the window shows, a box belongs to it: the box stands over it (no taskbar entry of its
// own), and closing it gives the window back its focus where it was. Before (the start-up's
// boxes) a box stands alone.
TEST(MessageBoxOwnerTest, ABoxBelongsToTheWindowOnceItShowsAndGivesItsFocusBack) {
  QWidget window;
  window.setObjectName("Form1");
  auto* first = new QPushButton("first", &window);
  auto* second = new QPushButton("second", &window);
  second->move(0, 40);
  QtMessageBoxes boxes;
  boxes.SetOwner(&window);

  QWidget* parent_seen = &window;
  QTimer close;
  close.setInterval(10);
  QObject::connect(&close, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    close.stop();
    parent_seen = box->parentWidget();
    QTest::keyClick(box, Qt::Key_Return);
  });
  close.start();
  boxes.Show({MessageIcon::kInformation, "Information", "before the window shows"});
  EXPECT_EQ(parent_seen, nullptr);

  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  second->setFocus();
  close.start();
  boxes.Show({MessageIcon::kError, "Hollenby Tarnwick", "Unable to write to x."});
  EXPECT_EQ(parent_seen, &window);
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_TRUE(second->hasFocus());
  EXPECT_FALSE(first->hasFocus());
}

}  // namespace
}  // namespace tarnwick
