#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

// A failure reads the same wherever it is shown: the system's own words for a code, the words
// given where no system call failed, never an empty text.
TEST(SystemErrorTest, TextIsTheSystemsWordsOrTheGivenOnes) {
  const int code = 2;  // ENOENT, ERROR_FILE_NOT_FOUND
  struct Case {
    const char* what;
    SystemError error;
    std::string text;
  };
  const Case cases[] = {
      {"a code", {code}, SystemErrorText(code)},
      {"words alone", SystemError::Because("its drive did not answer within 5 seconds"),
       "its drive did not answer within 5 seconds"},
      {"words over a code", {code, "the listing broke off"}, "the listing broke off"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.Text(), c.text) << c.what;
    EXPECT_FALSE(c.error.Text().empty()) << c.what;
  }
  EXPECT_NE(SystemError{code}, SystemError::Because(SystemErrorText(code)));
}

TEST(ResultTest, HoldsAValueOrAnError) {
  Result<std::vector<int>> listed = std::vector<int>{1, 2};
  ASSERT_TRUE(listed);
  listed->push_back(3);
  EXPECT_EQ(*listed, (std::vector<int>{1, 2, 3}));

  const Result<std::vector<int>> failed = SystemError::Because("it broke off");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Error().Text(), "it broke off");

  const Result<void> done = {};
  EXPECT_TRUE(done.Ok());
  const Result<void> refused = SystemError{2};
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.Error().code, 2);
}

}  // namespace
}  // namespace tarnwick
