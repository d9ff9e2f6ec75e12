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
       {std::string("\xEF\xBB\xBF[Files]\r\n"),
        std::string("S=\xC3\xBC"),  // ü in UTF-8, though Windows-1252 would read it too (Ã¼)
        std::string("\xEF\xBB\xBFS=\xFC")}) {  // the UTF-8 mark says so, whatever follows
    for (const SettingsEncoding unmarked_ascii :
         {SettingsEncoding::kUtf8, SettingsEncoding::kAnsi}) {
      const DecodedSettings decoded = DecodeSettings(bytes, unmarked_ascii);
      EXPECT_EQ(decoded.text, bytes);
      EXPECT_EQ(decoded.encoding, SettingsEncoding::kUtf8);
      EXPECT_EQ(EncodeSettings(decoded.text, decoded.encoding), bytes);
    }
  }
}

// ASCII without a mark is ANSI as much as UTF-8: a new file, or one that has held only ASCII so
// far, takes the encoding of this system's new files (ANSI on Windows, UTF-8 on Linux), and the
// first name beyond ASCII is written in it.
TEST(SettingsEncodingTest, AsciiAloneIsInTheEncodingOfNewFiles) {
  if (AnsiCodePage() != 1252) GTEST_SKIP() << "the ANSI code page is " << AnsiCodePage();
  const std::string ascii = "[Files]\r\nTarget=D:\\backup\\\r\n";
  const std::string grown = ascii +
                            "Source=C:\\\xC3\x9C"
                            "bersicht\r\n";  // Übersicht
  struct Case {
    SettingsEncoding unmarked_ascii;
    std::string grown_bytes;
  };
  const Case cases[] = {
      {SettingsEncoding::kUtf8, grown},
      {SettingsEncoding::kAnsi, ascii + "Source=C:\\\xDC"
                                        "bersicht\r\n"},
  };
  for (const Case& c : cases) {
    for (const std::string& bytes : {std::string(), ascii}) {
      const DecodedSettings decoded = DecodeSettings(bytes, c.unmarked_ascii);
      EXPECT_EQ(decoded.text, bytes);
      EXPECT_EQ(decoded.encoding, c.unmarked_ascii);
    }
    const std::string written =
        EncodeSettings(grown, DecodeSettings(ascii, c.unmarked_ascii).encoding);
    EXPECT_EQ(written, c.grown_bytes);
    EXPECT_EQ(DecodeSettings(written, c.unmarked_ascii).text, grown);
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

  // A text the code page cannot hold, or one whose bytes there are UTF-8 as well and would read
  // back as other letters ("Ã¼" as "ü"): the whole file in UTF-16, which those functions read too.
  struct Case {
    const char* what;
    std::string text;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Cyrillic", "[Files]\r\nSource=C:\\\xD0\x9E\xD1\x82\xC3\xBC\r\n",
       u"\uFEFF[Files]\r\nSource=C:\\\u041E\u0442\u00FC\r\n"},
      {"bytes that are UTF-8 too", "[Files]\r\nSource=C:\\\xC3\x83\xC2\xBC\r\n",
       u"\uFEFF[Files]\r\nSource=C:\\\u00C3\u00BC\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written = EncodeSettings(c.text, SettingsEncoding::kAnsi);
    EXPECT_EQ(written, Utf16Bytes(c.utf16, true));
    EXPECT_EQ(DecodeSettings(written).text, c.text);
  }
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
