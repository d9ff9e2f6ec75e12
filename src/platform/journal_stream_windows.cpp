#include "platform/journal_stream.h"

namespace tarnwick {

// Windows keeps its log apart: the event log (event_log_windows.h).
bool StandardErrorIsJournal() { return false; }

}  // namespace tarnwick
