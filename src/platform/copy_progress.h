// Told after each block of a copy, so a window can keep painting during a long one and the
// user can stop it.
#pragma once

#include <cstdint>

namespace tarnwick {

class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  virtual void CopyStarted(std::uint64_t total_bytes) = 0;
  // False stops the copy: the user cancelled it.
  virtual bool BlockCopied(std::uint64_t bytes_so_far) = 0;
  virtual void CopyFinished() = 0;
};

}  // namespace tarnwick
