#include "qt/qt_platform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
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

}  // namespace
}  // namespace tarnwick
