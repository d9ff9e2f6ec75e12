#include "ui/copy_progress_painter.h"

#include <QApplication>

#include "app/version.h"

namespace tarnwick {

namespace {
constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kEventsEveryMs = 50;
constexpr int kSteps = 1000;
}  // namespace

CopyProgressPainter::~CopyProgressPainter() { delete dialog_; }

void CopyProgressPainter::CopyStarted(std::uint64_t total_bytes) {
  total_ = total_bytes;
  calls_ = 0;
  started_.start();
  since_events_.start();
}

bool CopyProgressPainter::BlockCopied(std::uint64_t bytes_so_far) {
  // Called per block, so the clock is read only every 64 calls.
  if (++calls_ % 64 != 0 && bytes_so_far != total_) return true;
  if (since_events_.elapsed() < kEventsEveryMs || started_.elapsed() < kShowAfterMs) return true;
  since_events_.restart();
  if (dialog_ == nullptr) {
    QWidget* window = QApplication::activeWindow();
    dialog_ = new QProgressDialog(QObject::tr("Copying..."), QString(), 0, kSteps, window);
    dialog_->setWindowTitle(kApplicationTitle);
    // Not modal: a modal dialog would make Qt drop a close request for the window, which must
    // instead wait for the copy. Clicks and keys are held back while the copy runs anyway.
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  const double part =
      total_ == 0 ? 1.0 : static_cast<double>(bytes_so_far) / static_cast<double>(total_);
  dialog_->setValue(static_cast<int>(std::min(1.0, part) * kSteps));
  // Paint and answer the window system, but take no clicks or keys: no handler may start
  // while this one runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return true;
}

void CopyProgressPainter::CopyFinished() {
  delete dialog_;
  total_ = 0;
}

}  // namespace tarnwick
