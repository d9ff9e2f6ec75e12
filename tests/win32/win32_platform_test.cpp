#include "win32/win32_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnwick {
namespace {

TEST(MessageBoxStyleTest, IconButtonsAndDefaultAnswerAsTheMessageSays) {
  struct Case {
    Message message;
    bool question;
    UINT icon;
    UINT buttons;
    UINT default_button;
  };
  const Case cases[] = {
      {{MessageIcon::kInformation, "Information", "File to copy not found"},
       false,
       MB_ICONINFORMATION,
       MB_OK,
       MB_DEFBUTTON1},
      {{MessageIcon::kWarning, "Warning", "a could not be copied."},
       false,
       MB_ICONWARNING,
       MB_OK,
       MB_DEFBUTTON1},
      {{MessageIcon::kError, "Hollenby Tarnwick", "Unable to write to x."},
       false,
       MB_ICONERROR,
       MB_OK,
       MB_DEFBUTTON1},
      // Closing without saving is the answer that loses something: Enter must not give it.
      {{MessageIcon::kQuestion, "Hollenby Tarnwick", "Close anyway?", Answer::kNo},
       true,
       MB_ICONQUESTION,
       MB_YESNO,
       MB_DEFBUTTON2},
      {{MessageIcon::kQuestion, "Hollenby Tarnwick", "Go on?", Answer::kYes},
       true,
       MB_ICONQUESTION,
       MB_YESNO,
       MB_DEFBUTTON1},
  };
  for (const Case& c : cases) {
    for (const bool owned : {false, true}) {
      const UINT style = MessageBoxStyle(c.message, c.question, owned);
      EXPECT_EQ(style & MB_ICONMASK, c.icon) << c.message.text;
      EXPECT_EQ(style & MB_TYPEMASK, c.buttons) << c.message.text;
      EXPECT_EQ(style & MB_DEFMASK, c.default_button) << c.message.text;
      // No window of the program takes input while a box is open: an owned box keeps its
      // window from it, one that stands alone every window of the program.
      EXPECT_EQ(style & MB_MODEMASK, static_cast<UINT>(owned ? MB_APPLMODAL : MB_TASKMODAL))
          << c.message.text;
    }
  }
}

TEST(OpenDialogFilterTest, OneNamedEntryForEveryFileEndingInTwoNuls) {
  const std::wstring filter = OpenDialogFilter("All Files");
  const std::wstring expected(L"All Files\0*.*\0", 14);
  EXPECT_EQ(filter, expected);
  // The list ends where two NULs meet: the string's own terminator is the second.
  EXPECT_EQ(filter.c_str()[filter.size()], L'\0');
}

}  // namespace
}  // namespace tarnwick
