#include "qt/copy_progress_painter.h"

#include <QApplication>
#include <QWindow>

#include "version.h"
#include "view/window_layout.h"

namespace tarnwick {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CopyProgressPainter::InputGate::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type())) return false;
  // Input from the window system reaches a window first: stopped there, a click does not even
  // move the keyboard focus. Input sent to a widget directly is judged by the widget's window.
  if (const auto* window = qobject_cast<QWindow*>(watched)) {
    return open_to == nullptr || window != open_to->windowHandle();
  }
  if (const auto* widget = qobject_cast<QWidget*>(watched)) {
    return open_to == nullptr || widget->window() != open_to;
  }
  return false;
}

CopyProgressPainter::CopyProgressPainter(ProgressPacing::Timing timing) : pacing_(timing) {}

CopyProgressPainter::~CopyProgressPainter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&gate_);
  delete dialog_;
}

void CopyProgressPainter::CopyStarted(std::uint64_t total_bytes) {
  clock_.start();
  pacing_.Started(total_bytes, 0);
  gate_.open_to = nullptr;
  QCoreApplication::instance()->installEventFilter(&gate_);
}

bool CopyProgressPainter::BlockCopied(std::uint64_t bytes_so_far) {
  const std::optional<int> step =
      pacing_.BlockCopied(bytes_so_far, [this] { return clock_.elapsed(); });
  if (!step) return true;
  if (dialog_ == nullptr) ShowBox();
  dialog_->setValue(*step);
  QCoreApplication::processEvents();
  return !dialog_->wasCanceled();
}

void CopyProgressPainter::ShowBox() {
  QWidget* window = owner_ != nullptr ? owner_.data() : QApplication::activeWindow();
  dialog_ =
      new QProgressDialog(layout::kCopyingText, layout::kCancelText, 0, kProgressSteps, window);
  dialog_->setWindowTitle(kApplicationTitle);
  // Not modal: a modal dialog would make Qt drop a close request for the window, which must
  // instead wait for the copy. The gate keeps other input out.
  dialog_->setWindowModality(Qt::NonModal);
  dialog_->setMinimumDuration(0);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  // Escape closes the box as a cancel.
  QObject::connect(dialog_, &QDialog::rejected, dialog_, &QProgressDialog::cancel);
  gate_.open_to = dialog_;
  dialog_->show();
}

void CopyProgressPainter::CopyFinished() {
  QCoreApplication::instance()->removeEventFilter(&gate_);
  gate_.open_to = nullptr;
  delete dialog_;
}

}  // namespace tarnwick
