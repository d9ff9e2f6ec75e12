/*
 * Checks the text side of settings files, in memory and without touching a disk: finding a value,
 * writing one, and reading a value as an integer. Three tables of cases each feed one
 * parameterized test, so a new rule usually needs only a new row. The write test also reads its
 * result back with FindProfileValue, which ties the two functions together: what one writes, the
 * other must return unchanged. Expected files are compared as whole strings, so a changed byte
 * elsewhere fails too.
 */
#include "settings/profile_text.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct ReadCase {
  const char* name;
  std::string contents;
  const char* section;
  const char* key;
  // nullopt means the key was not found. An empty string means it was found with nothing after the
  // equals sign, and the two must stay distinct.
  std::optional<std::string> expected;
};

class FindProfileValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FindProfileValueTest, ReadsHandWrittenFiles) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(FindProfileValue(c.contents, c.section, c.key), c.expected);
}

// Auto stands in two sections with different values, so a search that ignored sections would give
// 0 for [Name] instead of 1. Target ends in a backslash, which has to be read as part of the value
// and not as an escape of the line end.
const std::string kWrittenByTheProgram =
    "[Execution]\nImmediate=1\n[Delete]\nAuto=0\n[Name]\nAuto=1\n[Files]\n"
    "Source=C:\\data\\report.txt\nTarget=D:\\backup\\\n";

// Several rows fix which of two readings wins. Only the first section of a name is searched, so a
// key found only in a second [Files] counts as absent. Blanks are trimmed outside quotes, then one
// matching pair is removed: " /a b " in double quotes keeps its inner blanks, while a lone opening
// quote stays in the value. A carriage return by itself ends a line.
INSTANTIATE_TEST_SUITE_P(
    Files, FindProfileValueTest,
    ::testing::Values(
        ReadCase{"program_file", kWrittenByTheProgram, "Files", "Target", "D:\\backup\\"},
        ReadCase{"keys_only_in_own_section", kWrittenByTheProgram, "Name", "Auto", "1"},
        ReadCase{"other_section_not_searched", kWrittenByTheProgram, "Files", "Immediate",
                 std::nullopt},
        ReadCase{"case_of_names", "[fILES]\nsOURCE=/a\n", "Files", "Source", "/a"},
        ReadCase{"blanks_around_names_and_value", "  [ Files ]  \n\t Source \t=  /a b  \n", "Files",
                 "Source", "/a b"},
        ReadCase{"double_quotes", "[Files]\nSource=\" /a b \"\n", "Files", "Source", " /a b "},
        ReadCase{"single_quotes", "[Files]\nSource='/x'\n", "Files", "Source", "/x"},
        ReadCase{"unmatched_quote_stays", "[Files]\nSource=\"/x\n", "Files", "Source", "\"/x"},
        ReadCase{"empty_value", "[Files]\nSource=\n", "Files", "Source", ""},
        ReadCase{"value_keeps_further_equals", "[Files]\nSource=a=b\n", "Files", "Source", "a=b"},
        ReadCase{"crlf", "[Files]\r\nSource=/a\r\nTarget=/b\r\n", "Files", "Target", "/b"},
        ReadCase{"cr_only", "[Files]\rSource=/a\rTarget=/b", "Files", "Target", "/b"},
        ReadCase{"byte_order_mark", "\xEF\xBB\xBF[Files]\nSource=/a\n", "Files", "Source", "/a"},
        ReadCase{"first_section_wins", "[Files]\nTarget=/one\n[Files]\nSource=/two\n", "Files",
                 "Source", std::nullopt},
        ReadCase{"first_key_wins", "[Files]\nSource=/one\nsource=/two\n", "Files", "Source",
                 "/one"},
        ReadCase{"keys_before_any_section", "Source=/a\n[Files]\n", "Files", "Source",
                 std::nullopt},
        ReadCase{"comment_line", "[Files]\n;Source=/a\n", "Files", "Source", std::nullopt},
        ReadCase{"line_without_equals", "[Files]\nSource\n", "Files", "Source", std::nullopt},
        ReadCase{"blank_lines", "\n\n[Files]\n\n\nSource=/a\n\n", "Files", "Source", "/a"},
        ReadCase{"missing_section", "[Other]\nSource=/a\n", "Files", "Source", std::nullopt},
        ReadCase{"empty_file", "", "Files", "Source", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  // The whole file as it should be afterwards, including line ends, comments and any byte order
  // mark.
  std::string after;
  const char* line_end = "\n";  // for a file without line ends yet
};

class WithProfileValueTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WithProfileValueTest, ChangesOnlyTheLineItWrites) {
  const WriteCase& c = GetParam();
  const std::string after = WithProfileValue(c.before, c.section, c.key, c.value, c.line_end);
  EXPECT_EQ(after, c.after);
  // Reading back catches a value that was written literally but would be trimmed or unquoted on
  // the next read.
  EXPECT_EQ(FindProfileValue(after, c.section, c.key), c.value);
}

// A replaced line keeps the key as the file spells it but loses the blanks around the equals sign:
// "SOURCE = /old" becomes "SOURCE=/new". A new key goes after the last filled line of its section,
// ahead of the blank line before [Name]. A last line without an end gets one only when something
// is added after it, not when it is itself replaced. For 'x', the added double quotes are the one
// pair that reading removes, so the single quotes survive.
INSTANTIATE_TEST_SUITE_P(
    Files, WithProfileValueTest,
    ::testing::Values(
        WriteCase{"new_file", "", "Name", "Auto", "1", "[Name]\nAuto=1\n"},
        WriteCase{"new_file_with_crlf", "", "Name", "Auto", "1", "[Name]\r\nAuto=1\r\n", "\r\n"},
        // A file's own line ends win over those of a new file; none of its bytes is changed.
        WriteCase{"own_lf_kept", "[Files]\nSource=/s\n", "Files", "Target", "/t",
                  "[Files]\nSource=/s\nTarget=/t\n", "\r\n"},
        WriteCase{"mixed_ends_and_missing_last_end_kept", "[Files]\r\nSource=/s\nTarget=/old",
                  "Files", "Target", "/new", "[Files]\r\nSource=/s\nTarget=/new", "\r\n"},
        WriteCase{"one_line_without_end", "[Files]", "Files", "Source", "/s",
                  "[Files]\r\nSource=/s\r\n", "\r\n"},
        WriteCase{"replace_in_place_keeping_case_and_comments",
                  "; mine\n[files]\n ; note\nSOURCE = /old\nTarget=/t\n[X]\ny=z\n", "Files",
                  "Source", "/new", "; mine\n[files]\n ; note\nSOURCE=/new\nTarget=/t\n[X]\ny=z\n"},
        WriteCase{"new_key_at_end_of_section", "[Files]\nSource=/s\n\n[Name]\nAuto=0\n", "Files",
                  "Target", "/t", "[Files]\nSource=/s\nTarget=/t\n\n[Name]\nAuto=0\n"},
        WriteCase{"new_section_at_end_without_final_newline", "[Files]\nSource=/s", "Delete",
                  "Auto", "0", "[Files]\nSource=/s\n[Delete]\nAuto=0\n"},
        WriteCase{"keeps_crlf_and_byte_order_mark", "\xEF\xBB\xBF[Files]\r\nSource=/s\r\n", "Files",
                  "Target", "/t", "\xEF\xBB\xBF[Files]\r\nSource=/s\r\nTarget=/t\r\n"},
        // Values that reading would change are quoted, so they come back as they were.
        WriteCase{"blanks_kept_by_quoting", "", "Files", "Source", "/a/name ",
                  "[Files]\nSource=\"/a/name \"\n"},
        WriteCase{"quotes_kept_by_quoting", "", "Files", "Source", "'x'",
                  "[Files]\nSource=\"'x'\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IntegerCase {
  const char* text;
  // nullopt marks text that is not a number at all or does not fit, which keeps it apart from a
  // real 0.
  std::optional<std::int64_t> value;
};

class ParseProfileIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseProfileIntegerTest, ReadsTheFormsProfileFilesAccept) {
  EXPECT_EQ(ParseProfileInteger(GetParam().text), GetParam().value) << GetParam().text;
}

// The rows set a 32-bit signed range although the type is wider. Hexadecimal may use all 32 bits
// and is then read as signed, so 0xFFFFFFFF gives -1, while 0x100000000 needs a 33rd bit and is
// refused. Decimal stops at 2147483647. A minus may precede a hexadecimal prefix: -$10 is -16. The
// whole text has to be a number, so 1a is refused rather than read as 1.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseProfileIntegerTest,
    ::testing::Values(IntegerCase{"1", 1}, IntegerCase{"2", 2}, IntegerCase{"-1", -1},
                      IntegerCase{"0", 0}, IntegerCase{"5", 5}, IntegerCase{"0x10", 16},
                      IntegerCase{"0X1f", 31}, IntegerCase{"$1F", 31}, IntegerCase{"-$10", -16},
                      IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"2147483648", std::nullopt},
                      IntegerCase{"0x100000000", std::nullopt},
                      // "0x" is too short to be hexadecimal, and is no decimal either.
                      IntegerCase{"0x", std::nullopt}, IntegerCase{"$", std::nullopt},
                      IntegerCase{"", std::nullopt}, IntegerCase{"yes", std::nullopt},
                      IntegerCase{"true", std::nullopt}, IntegerCase{"1a", std::nullopt},
                      IntegerCase{"0xg", std::nullopt}, IntegerCase{"-", std::nullopt}));

}  // namespace
}  // namespace tarnwick
