/*
 * Decides whether a line on standard error gets a syslog priority in front: the prefix is given
 * only after StandardErrorIsJournal says yes, which on Linux rests on the strict comparison of
 * numbers here.
 */
#include "platform/journal_stream.h"

#include <charconv>

namespace tarnwick {

namespace {

bool ReadNumber(std::string_view text, std::uint64_t& number) {
  if (text.empty()) return false;
  // from_chars stops without an error at the first character that is no digit, so the end is
  // checked too: "12" passes, "12x" does not, nor does a number too big for 64 bits.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool NamesJournalStream(std::string_view journal_stream, std::uint64_t device,
                        std::uint64_t inode) {
  const std::size_t colon = journal_stream.find(':');
  if (colon == std::string_view::npos) return false;
  std::uint64_t named_device = 0;
  std::uint64_t named_inode = 0;
  return ReadNumber(journal_stream.substr(0, colon), named_device) &&
         ReadNumber(journal_stream.substr(colon + 1), named_inode) && named_device == device &&
         named_inode == inode;
}

// Asked at each line: a program may hand its standard error on, and lines are few.
std::string_view JournalPriorityPrefix(EventType type) {
  if (!StandardErrorIsJournal()) return {};
  switch (type) {
    case EventType::kError:
      return "<3>";
    case EventType::kWarning:
      return "<4>";
    case EventType::kInformation:
      return "<6>";
  }
  return {};
}

}  // namespace tarnwick
