// The text of an INI ("profile") file, read and changed the way Windows profile files are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The value of the first `key` in the first `section` (names without regard to case), without
// surrounding blanks or one matching pair of quotes; nothing when absent.
std::optional<std::string> FindProfileValue(std::string_view contents, std::string_view section,
                                            std::string_view key);

// `contents` with the key set to `value`: an existing key is replaced where it stands, a new
// key goes at the end of its section, a new section at the end. Every other line is kept byte
// for byte. New lines end as the file's first line does; `line_end` ends them in a file without
// line ends yet (a new one).
std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view value,
                             std::string_view line_end);

// An integer as profile files read it: "0x"/"0X" in front of a longer text or "$" in front
// means hexadecimal, otherwise decimal; nothing when the text is not an integer.
std::optional<std::int64_t> ParseProfileInteger(std::string_view text);

}  // namespace tarnwick
