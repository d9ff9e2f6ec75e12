// Code pages where not every byte is a character, and where characters take two bytes.
#include "platform/code_page_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(CodePageWindowsTest, OnlyTextThatComesBackExactlyIsConverted) {
  struct Case {
    const char* what;
    unsigned code_page;
    std::string bytes;
    std::optional<std::string> utf8;
  };
  const Case cases[] = {
      {"Japanese, two bytes a character", 932, "\x93\xFA\x96\x7B.txt",
       "\xE6\x97\xA5\xE6\x9C\xAC.txt"},
      {"a lead byte without its second", 932, "a\x93", std::nullopt},
      {"Cyrillic", 1251, "\xCE\xF2\xF7\xB8\xF2", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82"},
      {"no UTF-8 in the UTF-8 page", 65001, "f\xFCr", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8FromCodePage(c.code_page, c.bytes), c.utf8);
    if (c.utf8) {
      EXPECT_EQ(CodePageFromUtf8(c.code_page, *c.utf8), c.bytes);
    }
  }
}

TEST(CodePageWindowsTest, NoDefaultCharacterAndNoBestFitStandInForALostOne) {
  struct Case {
    unsigned code_page;
    const char* utf8;
  };
  for (const Case& c : {Case{932, "caf\xC3\xA9"},    // é is not in Shift-JIS
                        Case{1252, "\xC4\x80"},      // Ā best fits to A
                        Case{1251, "\xC3\xA9"},      // é is not in Cyrillic
                        Case{1252, "\xE2\x88\x9E"},  // ∞ best fits to 8
                        Case{1252, "a\xFF"}}) {      // no UTF-8
    EXPECT_EQ(CodePageFromUtf8(c.code_page, c.utf8), std::nullopt) << c.code_page << " " << c.utf8;
  }
}

}  // namespace
}  // namespace tarnwick
