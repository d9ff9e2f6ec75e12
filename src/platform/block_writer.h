// How each block of a copy reaches its file: a seam as thin as one function, for the faults a
// real disk will not make on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/replacement_file.h"

namespace tarnwick {

// Writes one block of a copy to `output`: output.Write(data, size) unless a test needs a disk
// that fails, or a source that changes, at a chosen moment. Returns what Write returns.
using BlockWriter =
    std::function<Result<std::size_t>(ReplacementFile& output, const char* data, std::size_t size)>;

}  // namespace tarnwick
