/*
 * Looks up or sets one key in the text of an INI file, and reads integers from such values; it
 * works on strings alone and touches no file. Both the lookup and the change set the byte-order
 * mark aside, split the text into lines, find the section and then the key in it, so they settle
 * on the same line. The change then joins all lines again around the one replaced or added. Lines,
 * names and values are views into the caller's text, so that text must stay alive and unchanged
 * while they are in use.
 */
#include "settings/profile_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarnwick {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Text and ending together are the exact bytes of the line, so joining all lines gives back the
// input. This is how untouched lines survive a change.
struct Line {
  std::string_view text;    // without its line end
  std::string_view ending;  // "\r\n", "\n", "\r" or empty at the end of the file
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, whatever the locale. Other bytes must match exactly, so "Ä" and "ä"
// are different names.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Left in place, the mark would stand before the "[" of a header on the first line, and that
// section would not be found.
std::string_view WithoutByteOrderMark(std::string_view contents) {
  if (contents.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    contents.remove_prefix(kByteOrderMark.size());
  }
  return contents;
}

// "a\r\nb" gives "a" with "\r\n" and "b" with an empty ending. A line end at the very end of the
// text adds no empty line after it, and empty text gives no lines.
std::vector<Line> SplitLines(std::string_view contents) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back({contents.substr(start), {}});
      break;
    }
    std::size_t ending_size =
        (contents[end] == '\r' && end + 1 < contents.size() && contents[end + 1] == '\n') ? 2 : 1;
    lines.push_back({contents.substr(start, end - start), contents.substr(end, ending_size)});
    start = end + ending_size;
  }
  return lines;
}

// The section name of a header line, or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  // Without a "]" find gives npos and the rest of the line is the name, so "[Main" still opens
  // Main. Anything after the "]" is ignored.
  return Trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view name;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  // The first "=" divides the line, so a value may hold more of them: "a = b=c" is "a" with "b=c".
  // A ";" starts a comment only at the front of the line; in a value it is kept.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view name = Trim(line.substr(0, equals));
  if (!name.empty() && name.front() == ';') return std::nullopt;  // a comment
  return KeyLine{name, Trim(line.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
  // The size test keeps a lone quote from serving as both ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Quotes a value that reading would otherwise change: one with blanks at either end, or one
// that itself stands in a matching pair of quotes.
std::string Encoded(std::string_view value) {
  // Since reading strips exactly one pair, one more pair around the value is enough: "a" with its
  // quotes is stored as ""a"" and comes back as "a", quotes included. The test for empty must come
  // first, as front() and back() need a character.
  const bool needs_quotes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                               Unquoted(value).size() != value.size());
  if (!needs_quotes) return std::string(value);
  std::string quoted = "\"";
  quoted.append(value);
  quoted += '"';
  return quoted;
}

// Where the first section of this name starts and ends, as line indexes.
struct SectionSpan {
  std::size_t header;
  std::size_t end;  // the next header, or the number of lines
};

// Later sections of the same name are never searched, even when the first lacks the key.
std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end].text)) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span,
                                   std::string_view key) {
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    const auto parsed = ParseKeyLine(lines[i].text);
    if (parsed && SameName(parsed->name, key)) return i;
  }
  return std::nullopt;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key) {
  const std::vector<Line> lines = SplitLines(WithoutByteOrderMark(contents));
  const auto span = FindSection(lines, section);
  if (!span) return std::nullopt;
  const auto index = FindKey(lines, *span, key);
  if (!index) return std::nullopt;
  // FindKey returns only lines that ParseKeyLine accepts, so parsing the line again surely yields
  // a value.
  return std::string(Unquoted(ParseKeyLine(lines[*index].text)->value));
}

std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view value,
                             std::string_view line_end) {
  const std::string_view body = WithoutByteOrderMark(contents);
  // Whatever was set aside, three bytes or none, goes back in front of the result.
  const std::string_view mark = contents.substr(0, contents.size() - body.size());
  std::vector<Line> lines = SplitLines(body);

  std::string_view ending = line_end;
  for (const Line& line : lines) {
    if (!line.ending.empty()) {
      ending = line.ending;
      break;
    }
  }

  const std::string encoded = Encoded(value);
  // The replaced line in `lines` becomes a view of this string, so it must live until the result
  // is joined, not just inside the branch below.
  std::string replaced;  // storage for a replaced line
  std::vector<std::string> added;
  std::size_t insert_at = lines.size();
  std::string_view stored_key = key;

  const auto span = FindSection(lines, section);
  if (span) {
    if (const auto index = FindKey(lines, *span, key)) {
      stored_key = ParseKeyLine(lines[*index].text)->name;  // keep the stored letter case
      replaced = std::string(stored_key) + "=" + encoded;
      lines[*index].text = replaced;
    } else {
      // A new key goes after the last line that is not blank, which keeps the gap before the next
      // header. With "[A]", "x=1", "", "[B]" a new key of A gets index 2, above the empty line. In
      // a section with no such line it follows the header.
      insert_at = span->header + 1;
      for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (!Trim(lines[i].text).empty()) insert_at = i + 1;
      }
      added.push_back(std::string(key) + "=" + encoded);
    }
  } else {
    std::string header(1, '[');
    header.append(section).push_back(']');
    added.push_back(std::move(header));
    added.push_back(std::string(key) + "=" + encoded);
  }

  std::string result(mark);
  result.reserve(contents.size() + 64);
  auto append_added = [&] {
    for (const std::string& line : added) {
      result += line;
      result += ending;
    }
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A replacement leaves `added` empty, so nothing is inserted then and a last line without an
    // end stays as it was.
    if (i == insert_at) append_added();
    result += lines[i].text;
    // The last line may lack an end; it needs one when something follows it.
    result +=
        (lines[i].ending.empty() && (insert_at > i && !added.empty())) ? ending : lines[i].ending;
  }
  // The loop inserts only in front of a line; this covers a place after the last one, and empty
  // contents.
  if (insert_at >= lines.size()) append_added();
  return result;
}

std::optional<std::int64_t> ParseProfileInteger(std::string_view text) {
  bool negative = false;
  int base = 10;
  // A bare "0x" is too short for this branch and fails below, at the "x" as a decimal digit.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;  // as "$", but with no sign allowed
    text.remove_prefix(2);
  } else {
    // The sign stands before the "$": "-$10" is -16, while "$-10" is refused.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
      base = 16;
      text.remove_prefix(1);
    }
  }
  if (text.empty()) return std::nullopt;
  // With all characters known to be digits, the only failure left for from_chars is a number too
  // large for 64 bits.
  for (char c : text) {
    if (base == 16 ? !IsHexDigit(c) : !(c >= '0' && c <= '9')) return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A 32-bit integer: decimal within its range, hexadecimal up to eight digits.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (magnitude > limit) return std::nullopt;
  // Eight hexadecimal digits fill the 32 bits, sign included: $FFFFFFFF is -1.
  const std::int64_t value = base == 16
                                 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))
                                 : static_cast<std::int64_t>(magnitude);
  // The sign is applied after the 32-bit reading, so "-$FFFFFFFF" is 1.
  return negative ? -value : value;
}

}  // namespace tarnwick
