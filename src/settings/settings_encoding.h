// How a settings file's text is stored, and kept when the program writes it back. A new file is
// in UTF-8 on Linux, and on Windows in the ANSI code page (system_text.h) as the system's profile
// functions write one, or in UTF-16 when that page cannot hold its text. A file saved as UTF-16
// with a byte-order mark (Notepad's "Unicode") is read as the system's profile functions read it,
// and written back in UTF-16, so the editor that made it keeps reading it. A file those functions
// wrote, or one saved as Notepad's "ANSI", is in the ANSI code page: read in it, and written back
// in it while it can hold the text.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

enum class SettingsEncoding { kUtf8, kAnsi, kUtf16LittleEndian, kUtf16BigEndian };

struct DecodedSettings {
  std::string text;  // UTF-8; a UTF-8 byte-order mark stays in front
  SettingsEncoding encoding = SettingsEncoding::kUtf8;
};

// The encoding of a new file: kAnsi on Windows, kUtf8 on Linux.
SettingsEncoding NewSettingsEncoding();

// A file that starts with a UTF-16 byte-order mark is UTF-16 in that byte order; one that is no
// UTF-8 and has no UTF-8 mark is in the ANSI code page when it is text there; one of ASCII
// alone (or nothing) without a mark says nothing of its encoding and is taken to be in
// `unmarked_ascii`, which new text then extends; any other is UTF-8, taken as it is. An unpaired
// surrogate reads as U+FFFD.
DecodedSettings DecodeSettings(std::string_view bytes,
                               SettingsEncoding unmarked_ascii = NewSettingsEncoding());

// The bytes of `text` in `encoding`, with the byte-order mark in front for UTF-16. A text the
// ANSI code page cannot hold, or whose bytes there would read back as other UTF-8 text, is
// written in UTF-16 (little-endian, with its mark) instead. Bytes that are no UTF-8 become U+FFFD
// in UTF-16.
std::string EncodeSettings(std::string_view text, SettingsEncoding encoding);

}  // namespace tarnwick
