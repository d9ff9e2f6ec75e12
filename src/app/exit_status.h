// The exit statuses a scheduler reads from a run of the program.
#pragma once

namespace tarnwick {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitNotCompleted = 1;  // the start-up copy was due and did not complete
inline constexpr int kExitNeedsDisplay = 2;
// An unknown option or a stray argument, as GNU programs report it.
inline constexpr int kExitUsageError = 2;
// A move copied its file, but the source had to stay where it was.
inline constexpr int kExitSourceKept = 3;

}  // namespace tarnwick
