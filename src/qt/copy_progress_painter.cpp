#include "qt/copy_progress_painter.h"

#include <QApplication>
#include <QWindow>

#include "app/version.h"

namespace tarnwick {

namespace {

constexpr int kSteps = 1000;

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

CopyProgressPainter::CopyProgressPainter(Timing timing) : timing_(timing) {}

CopyProgressPainter::~CopyProgressPainter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&gate_);
  delete dialog_;
}

void CopyProgressPainter::CopyStarted(std::uint64_t total_bytes) {
  total_ = total_bytes;
  calls_ = 0;
  started_.start();
  since_events_.start();
  gate_.open_to = nullptr;
  QCoreApplication::instance()->installEventFilter(&gate_);
}

bool CopyProgressPainter::BlockCopied(std::uint64_t bytes_so_far) {
  // Called per block, so the clock is read only every 64 calls.
  if (++calls_ % 64 != 0 && bytes_so_far != total_) return true;
  if (since_events_.elapsed() < timing_.events_every_ms ||
      started_.elapsed() < timing_.show_after_ms) {
    return true;
  }
  since_events_.restart();
  if (dialog_ == nullptr) {
    QWidget* window = QApplication::activeWindow();
    dialog_ =
        new QProgressDialog(QObject::tr("Copying..."), QObject::tr("Cancel"), 0, kSteps, window);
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
  const double part =
      total_ == 0 ? 1.0 : static_cast<double>(bytes_so_far) / static_cast<double>(total_);
  dialog_->setValue(static_cast<int>(std::min(1.0, part) * kSteps));
  QCoreApplication::processEvents();
  return !dialog_->wasCanceled();
}

void CopyProgressPainter::CopyFinished() {
  QCoreApplication::instance()->removeEventFilter(&gate_);
  gate_.open_to = nullptr;
  delete dialog_;
  total_ = 0;
}

}  // namespace tarnwick
