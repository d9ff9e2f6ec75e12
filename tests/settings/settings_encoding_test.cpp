#include "settings/settings_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system_text.h"

namespace tarnwick {
namespace {

// The UTF-16 bytes of an ASCII or BMP text given as char16_t, in either byte order.
std::string Utf16Bytes(std::u16string_view text, bool little_endian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += little_endian ? low : high;
    bytes += little_endian ? high : low;
  }
  return bytes;
}

TEST(SettingsEncodingTest, Utf16WithAByteOrderMarkIsReadAndWrittenBackTheSameWay) {
  struct Case {
    const char* what;
    std::u16string utf16;  // with its mark
    std::string utf8;
  };
  const Case cases[] = {
      {"latin", u"\uFEFF[Files]\r\nSource=C:\\\u00E9t\u00E9.txt\r\n",
       "[Files]\r\nSource=C:\\\xC3\xA9t\xC3\xA9.txt\r\n"},
      {"beyond the first plane (a surrogate pair)", u"\uFEFFName=\U0001F600\u4E2D",
       "Name=\xF0\x9F\x98\x80\xE4\xB8\xAD"},
      {"only the mark", u"\uFEFF", ""},
  };
  for (const Case& c : cases) {
    for (const bool little_endian : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (little_endian ? ", little-endian" : ", big-endian"));
      const std::string bytes = Utf16Bytes(c.utf16, little_endian);
      const SettingsEncoding encoding =
          little_endian ? SettingsEncoding::kUtf16LittleEndian : SettingsEncoding::kUtf16BigEndian;
      const DecodedSettings decoded = DecodeSettings(bytes);
      EXPECT_EQ(decoded.text, c.utf8);
      EXPECT_EQ(decoded.encoding, encoding);
      EXPECT_EQ(EncodeSettings(decoded.text, decoded.encoding), bytes);
    }
  }
}

TEST(SettingsEncodingTest, Utf8IsTakenAsItIs) {
  for (const std::string& bytes :
       {std::string("[Files]\nSource=/a\n"), std::string("\xEF\xBB\xBF[Files]\r\n"),
        std::string("S=\xC3\xBC"),  // ü in UTF-8, though Windows-1252 would read it too (Ã¼)
        std::string("\xEF\xBB\xBFS=\xFC"),  // the UTF-8 mark says so, whatever follows
        std::string()}) {
    const DecodedSettings decoded = DecodeSettings(bytes);
    EXPECT_EQ(decoded.text, bytes);
    EXPECT_EQ(decoded.encoding, SettingsEncoding::kUtf8);
    EXPECT_EQ(EncodeSettings(decoded.text, decoded.encoding), bytes);
  }
}

// What Windows' own profile functions write: the ANSI code page, no mark.
TEST(SettingsEncodingTest, AnAnsiFileIsReadInItsCodePageAndWrittenBackInIt) {
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  const std::string bytes = "[Files]\r\nSource=C:\\Daten\\Bericht_f\xFCr.txt\r\n";
  const DecodedSettings decoded = DecodeSettings(bytes);
  EXPECT_EQ(decoded.text, "[Files]\r\nSource=C:\\Daten\\Bericht_f\xC3\xBCr.txt\r\n");
  EXPECT_EQ(decoded.encoding, SettingsEncoding::kAnsi);
  EXPECT_EQ(EncodeSettings(decoded.text, decoded.encoding), bytes);

  // A text the code page cannot hold: the whole file in UTF-16, which those functions read too.
  const std::string cyrillic = "[Files]\r\nSource=C:\\\xD0\x9E\xD1\x82\xC3\xBC\r\n";
  EXPECT_EQ(EncodeSettings(cyrillic, SettingsEncoding::kAnsi),
            Utf16Bytes(u"\uFEFF[Files]\r\nSource=C:\\\u041E\u0442\u00FC\r\n", true));
}

TEST(SettingsEncodingTest, BrokenTextBecomesReplacementCharacters) {
  // A lone high surrogate, a lone low one, and half a character at the end.
  const char lone[] =
      "\xFF\xFE"
      "a\0\x00\xD8"
      "b\0\x00\xDC"
      "c\0d";
  EXPECT_EQ(DecodeSettings(std::string(lone, sizeof lone - 1)).text,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c");
  // Bytes that are no UTF-8 cannot be written as UTF-16: each becomes U+FFFD.
  EXPECT_EQ(EncodeSettings("a\xE9z\xC0\x80", SettingsEncoding::kUtf16LittleEndian),
            Utf16Bytes(u"\uFEFFa\uFFFDz\uFFFD\uFFFD", true));
}

}  // namespace
}  // namespace tarnwick
