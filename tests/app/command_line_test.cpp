#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::TempFolder;

TEST(CommandLineTest, OnlyHelpAndVersionAreAnsweredAndTheFirstOfThemWins) {
  TempFolder folder;
  const FixedExecutableLocation executable(folder / "tarnwick");
  struct Case {
    std::vector<std::string_view> arguments;
    const char* expected;  // "help", "version" or "" for starting as usual
  };
  const Case cases[] = {
      {{}, ""},
      {{"--version"}, "version"},
      {{"--help"}, "help"},
      {{"-platform", "offscreen", "--help"}, "help"},
      {{"--help", "--version"}, "help"},
      {{"job", "--version", "--help"}, "version"},
      {{"-h"}, ""},
      {{"-v"}, ""},
      {{"--helpme"}, ""},
      {{"help"}, ""},
      {{"--Version"}, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream name;
    for (const auto argument : c.arguments) name << argument << ' ';
    const auto reply = CommandLineReply(c.arguments, executable);
    const std::string expected = c.expected;
    if (expected.empty()) {
      EXPECT_FALSE(reply) << name.str();
    } else if (expected == "version") {
      EXPECT_EQ(reply, VersionText()) << name.str();
    } else {
      EXPECT_TRUE(reply && reply->starts_with("Usage: tarnwick ")) << name.str();
    }
  }
  EXPECT_TRUE(VersionText().starts_with("tarnwick ")) << VersionText();
  // Answering leaves the job's folder as it was.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(CommandLineTest, HelpFitsATerminalAndNamesTheSettingsFileInUse) {
  TempFolder folder;
  const FixedExecutableLocation executable(folder / "tarnwick");
  const std::string help = *CommandLineReply({"--help"}, executable);

  const std::string in_use = "This executable uses " + (folder / "velmo.ini") + ", beside it.";
  EXPECT_EQ(SettingsInUseSentence(executable), in_use);
  std::istringstream lines(help);
  bool named = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(in_use.substr(0, 20)) != std::string::npos) {
      named = true;
      continue;  // holds a path of any length
    }
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_FALSE(line.ends_with(' ')) << line;
  }
  EXPECT_TRUE(named) << help;
  EXPECT_TRUE(help.ends_with("\n")) << help;
}

// A program that cannot find its own file still answers --help.
class LostExecutable : public ExecutableLocation {
 public:
  std::string ExecutablePath() const override {
    throw std::runtime_error("No such file or directory");
  }
};

TEST(CommandLineTest, HelpWithoutTheProgramsOwnPathSaysSo) {
  const LostExecutable executable;
  const auto help = CommandLineReply({"--help"}, executable);
  ASSERT_TRUE(help);
  EXPECT_NE(help->find("settings file cannot be found: No such file or directory"),
            std::string::npos)
      << *help;
}

}  // namespace
}  // namespace tarnwick
