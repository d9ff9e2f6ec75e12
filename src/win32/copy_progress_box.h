// Keeps the window painting during a long copy, shows how far it has got and lets the user
// cancel it. The window takes no input until the copy returns.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/copy_progress.h"
#include "view/progress_pacing.h"

namespace tarnwick {

class CopyProgressBox final : public CopyProgress {
 public:
  CopyProgressBox(HINSTANCE instance, ProgressPacing::Timing timing);
  explicit CopyProgressBox(HINSTANCE instance)
      : CopyProgressBox(instance, ProgressPacing::Timing{}) {}
  ~CopyProgressBox() override;
  CopyProgressBox(const CopyProgressBox&) = delete;
  CopyProgressBox& operator=(const CopyProgressBox&) = delete;

  // The window the box stands over and keeps from taking input.
  void SetOwner(HWND owner) { owner_ = owner; }

  void CopyStarted(std::uint64_t total_bytes) override;
  bool BlockCopied(std::uint64_t bytes_so_far) override;
  void CopyFinished() override;

 private:
  static LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM w, LPARAM l);
  void ShowBox();
  void CloseBox();
  void PumpMessages();

  HWND MakeControl(const wchar_t* window_class, const wchar_t* text, DWORD style, RECT place,
                   int id, UINT dpi);

  HINSTANCE instance_;
  ProgressPacing pacing_;
  HWND owner_ = nullptr;
  HWND box_ = nullptr;
  HWND bar_ = nullptr;
  HFONT font_ = nullptr;
  bool owner_was_enabled_ = false;
  bool cancelled_ = false;
};

}  // namespace tarnwick
