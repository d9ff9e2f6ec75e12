// What became of a copy: what the box says, what a log and the system's event log record, and
// what the exit status of a scheduled run tells, all read from this one value.
#pragma once

namespace tarnwick {

enum class CopyOutcome {
  kNone,  // no copy has run
  kCopied,
  kMoved,
  // A move whose copy completed, but whose source had to stay where it was.
  kSourceKept,
  kSourceMissing,
  // The destination is as it was, or, where it could only be written over in place, partly
  // written.
  kFailed,
  // The copy stands at the destination in place of what was there, but could not be confirmed
  // on the disk (a flush or a close failed after it took the name).
  kUnconfirmed,
  // Written over the destination in place (where nothing else could be done), the copy failed
  // or was stopped on the way: what stands there is neither the old file nor the new.
  kIncomplete,
  kCancelled,  // the user stopped it: nothing changed
};

// The copy is where it was to go, whole and on the disk.
inline bool CopyCompleted(CopyOutcome outcome) {
  return outcome == CopyOutcome::kCopied || outcome == CopyOutcome::kMoved ||
         outcome == CopyOutcome::kSourceKept;
}

}  // namespace tarnwick
