// Keeps the window painting during a long copy, shows how far it has got and lets the user
// cancel it. No other input reaches the program until the copy returns.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <memory>

#include "platform/copy_progress.h"
#include "view/progress_pacing.h"

namespace tarnwick {

class CopyProgressPainter final : public CopyProgress {
 public:
  explicit CopyProgressPainter(ProgressPacing::Timing timing);
  CopyProgressPainter() : CopyProgressPainter(ProgressPacing::Timing{}) {}
  ~CopyProgressPainter() override;

  // The window the box stands over and belongs to.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void CopyStarted(std::uint64_t total_bytes) override;
  bool BlockCopied(std::uint64_t bytes_so_far) override;
  void CopyFinished() override;

 private:
  // Drops clicks and keys meant for any window but the progress box while a copy runs: no
  // handler may start before this one has returned.
  class InputGate : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPointer<QWidget> open_to;
  };

  void ShowBox();

  ProgressPacing pacing_;
  InputGate gate_;
  QElapsedTimer clock_;
  QPointer<QProgressDialog> dialog_;
  QPointer<QWidget> owner_;
};

}  // namespace tarnwick
