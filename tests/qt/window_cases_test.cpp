// The cases every window runs (support/window_cases.h), on the Qt window.
#include "support/window_cases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "qt/main_window.h"

namespace tarnwick {
namespace {

// Lets the shared window cases drive a real TForm1 by control name. Controls are looked up afresh
// on each call, so no widget pointer outlives a Discard and a new Open.
class QtWindow final : public testing::WindowDriver {
 public:
  // Replaces a window opened earlier. Waiting for exposure matters because show() only asks for
  // the window, and mouse events should reach one that is on screen.
  void Open(const Services& services) override {
    form_ = std::make_unique<TForm1>(services);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void Discard() override { form_.reset(); }

  void Click(std::string_view control) override {
    QTest::mouseClick(Widget(control), Qt::LeftButton);
  }
  void DoubleClick(std::string_view control, bool on_edge) override {
    QWidget* widget = Widget(control);
    // A text box's frame is the box itself; inside it, its viewport takes the mouse.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget); memo != nullptr && !on_edge) {
      widget = memo->viewport();
    }
    // The top left corner of the control stands for its edge, and the centre for its inside.
    const QPoint at = on_edge ? QPoint(0, 0) : widget->rect().center();
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  }
  void Settle() override {
    // Waits up to five seconds for the logic to stop waiting. The further 60 ms keep the event
    // loop running, so that events queued by the last step are handled before a case looks at the
    // window.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->Logic().Waiting(); }, 5000));
    QTest::qWait(60);
  }

  void Press(std::string_view control, Key key) override {
    QWidget* widget = Widget(control);
    widget->setFocus();
    QTest::keyClick(widget, key == Key::kEnter ? Qt::Key_Return : Qt::Key_Escape);
  }

  std::string Text(std::string_view control) override {
    QWidget* widget = Widget(control);
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text().toStdString();
    // A control that is neither a label nor a button reads as empty.
    return {};
  }
  layout::Size ClientSize() override { return {form_->width(), form_->height()}; }
  Font FontOf(std::string_view control) override {
    const QFont font = Widget(control)->font();
    // The font asked for and the font found can differ. QFontInfo describes the one matched on
    // this machine, so the bold asked for is reported beside the bold and pixel size really in
    // use.
    const QFontInfo found(font);
    return {font.bold(), found.bold(), found.pixelSize()};
  }

 private:
  QWidget* Widget(std::string_view control) {
    QWidget* widget = form_->Control(control);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_NE(widget, nullptr) << control;
    return widget;
  }

  std::unique_ptr<TForm1> form_;
};

class QtWindowCaseTest : public ::testing::TestWithParam<testing::WindowCase> {};

TEST_P(QtWindowCaseTest, AsEveryWindowDoes) {
  testing::ScriptedWorld world;
  QtWindow window;
  GetParam().run(window, world);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtWindowCaseTest, ::testing::ValuesIn(testing::kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
