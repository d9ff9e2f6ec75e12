// Standard error as systemd's journal reads it. When a unit's standard error is the journal,
// systemd says so in JOURNAL_STREAM ("<device>:<inode>" of that stream), and a line may then
// begin with its syslog priority, so that `journalctl -p err` finds the failed runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/event_log.h"

namespace tarnwick {

// True when `journal_stream`, as systemd sets JOURNAL_STREAM, names the file with this device
// and inode (both in decimal).
bool NamesJournalStream(std::string_view journal_stream, std::uint64_t device, std::uint64_t inode);

// True when standard error is the journal right now. Never on Windows.
bool StandardErrorIsJournal();

// What a line of this type on standard error starts with: "<3>" for an error, "<4>" for a
// warning, "<6>" for information when standard error is the journal; elsewhere nothing.
std::string_view JournalPriorityPrefix(EventType type);

}  // namespace tarnwick
