// Keeps the window painting during a long copy and shows how far it has got, while input
// stays blocked until the copy returns.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "platform/copy_progress.h"

namespace tarnwick {

class CopyProgressPainter final : public CopyProgress {
 public:
  ~CopyProgressPainter() override;

  void CopyStarted(std::uint64_t total_bytes) override;
  bool BlockCopied(std::uint64_t bytes_so_far) override;
  void CopyFinished() override;

 private:
  QElapsedTimer started_;
  QElapsedTimer since_events_;
  QPointer<QProgressDialog> dialog_;
  std::uint64_t total_ = 0;
  std::uint64_t calls_ = 0;
};

}  // namespace tarnwick
