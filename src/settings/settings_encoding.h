// How a settings file's text is stored, and kept when the program writes it back. The program
// writes UTF-8. A file saved as UTF-16 with a byte-order mark (Notepad's "Unicode") is read as
// the system's profile functions read it, and written back in UTF-16, so the editor that made it
// keeps reading it. A file those functions wrote, or one saved as Notepad's "ANSI", is in the
// system's ANSI code page (system_text.h): read in it, and written back in it while it can hold
// the text.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

enum class SettingsEncoding { kUtf8, kAnsi, kUtf16LittleEndian, kUtf16BigEndian };

struct DecodedSettings {
  std::string text;  // UTF-8; a UTF-8 byte-order mark stays in front
  SettingsEncoding encoding = SettingsEncoding::kUtf8;
};

// A file that starts with a UTF-16 byte-order mark is UTF-16 in that byte order; one that is no
// UTF-8 and has no UTF-8 mark is in the ANSI code page when it is text there; any other is taken
// as it is. An unpaired surrogate reads as U+FFFD.
DecodedSettings DecodeSettings(std::string_view bytes);

// The bytes of `text` in `encoding`, with the byte-order mark in front for UTF-16. A text the
// ANSI code page cannot hold is written in UTF-16 (little-endian, with its mark) instead. Bytes
// that are no UTF-8 become U+FFFD in UTF-16.
std::string EncodeSettings(std::string_view text, SettingsEncoding encoding);

}  // namespace tarnwick
