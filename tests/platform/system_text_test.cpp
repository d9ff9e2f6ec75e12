#include "platform/system_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

// Windows-1252, the ANSI code page of Linux here and of Western European Windows (Wine's too):
// both directions must agree with the code page's table, and every byte must come back as it was.
class Windows1252Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (AnsiCodePage() != 1252) {
      GTEST_SKIP() << "this system's ANSI code page is " << AnsiCodePage() << ", not 1252";
    }
  }
};

TEST_F(Windows1252Test, ReadsEachByteAsTheTableSays) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"ASCII", "[Files]\r\nSource=C:\\a.txt", "[Files]\r\nSource=C:\\a.txt"},
      {"Latin-1 letters",
       "Bericht_f\xFCr \xE9t\xE9 Stra\xDF"
       "e",
       "Bericht_f\xC3\xBCr \xC3\xA9t\xC3\xA9 Stra\xC3\x9F"
       "e"},
      {"the row 0x80 to 0x9F", "\x80\x8A\x9F", "\xE2\x82\xAC\xC5\xA0\xC5\xB8"},  // € Š Ÿ
      {"the five bytes without a letter: the control characters of the same number",
       "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"the last byte", "\xFF", "\xC3\xBF"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8FromAnsi(c.bytes), c.utf8);
    EXPECT_EQ(AnsiFromUtf8(c.utf8), c.bytes);
  }
}

TEST_F(Windows1252Test, EveryByteComesBackAsItWas) {
  std::string every_byte;
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const auto text = Utf8FromAnsi(every_byte);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(AnsiFromUtf8(*text), every_byte);
}

TEST_F(Windows1252Test, ACharacterWithoutAByteOfItsOwnIsRefused) {
  for (const std::string& text : {
           std::string("C:\\\xC4\x80.txt"),          // Ā: Windows' best fit would write "A"
           std::string("\xD0\x9E\xD1\x82\xD1\x87"),  // Cyrillic
           std::string("\xE2\x82\xAD"),              // ₭, beside € in Unicode, not in the page
           std::string("\xC2\x80"),                  // U+0080: its byte is €'s
           std::string("\xF0\x9F\x98\x80"),          // beyond the first plane
           std::string("a\xFFz"),                    // no UTF-8 at all
       }) {
    EXPECT_EQ(AnsiFromUtf8(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace tarnwick
