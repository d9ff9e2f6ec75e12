#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "app/exit_status.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

using testing::TempFolder;
using Request = CommandLine::Request;

// The words of a text, one blank between each, however it was wrapped.
std::string Words(const std::string& text) {
  // Reading with >> skips any run of blanks and line ends, so "a\n  b" comes out as "a b".
  std::istringstream words(text);
  std::string out;
  for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

// Labels a failed case with its arguments, each followed by a blank; no arguments give an empty
// label.
std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string joined;
  for (const auto argument : arguments) joined += std::string(argument) + ' ';
  return joined;
}

TEST(CommandLineTest, ArgumentsAreReadAsGnuProgramsReadThem) {
  const std::string job = testing::Native("/jobs/nightly/velmo.ini");
  // The cases hold views, not copies, so this string and `job` must be named variables that
  // outlive the table.
  const std::string job_joined = "--settings=" + job;
  struct Case {
    std::vector<std::string_view> arguments;
    Request request;
    std::string settings_file;  // for kStart and kHelp
    std::string error;          // for kUsageError
  };
  // Each row is compared in all its fields, so an empty string is an expectation too. The row with
  // a stray "job" after a good --settings shows that a file read before the error stays in the
  // result. A lone "--" is accepted and starts the program, but what follows it is no longer an
  // option, so "--help" there is an unexpected argument.
  const Case cases[] = {
      {{}, Request::kStart, "", ""},
      {{"--version"}, Request::kVersion, "", ""},
      {{"--help"}, Request::kHelp, "", ""},
      {{"-h"}, Request::kHelp, "", ""},
      {{"--settings", job}, Request::kStart, job, ""},
      {{job_joined}, Request::kStart, job, ""},
      {{"--settings", job, "--help"}, Request::kHelp, job, ""},
      // Left to right: the first that answers or is wrong decides.
      {{"--help", "--version"}, Request::kHelp, "", ""},
      {{"--version", "--bogus"}, Request::kVersion, "", ""},
      {{"--bogus", "--help"}, Request::kUsageError, "", "unrecognized option '--bogus'"},
      {{"--settings"}, Request::kUsageError, "", "option '--settings' requires a file name"},
      {{"--settings="}, Request::kUsageError, "", "option '--settings' requires a file name"},
      {{"--settings", ""}, Request::kUsageError, "", "option '--settings' requires a file name"},
      {{"job"}, Request::kUsageError, "", "unexpected argument 'job'"},
      {{"--settings", job, "job"}, Request::kUsageError, job, "unexpected argument 'job'"},
      {{"-"}, Request::kUsageError, "", "unexpected argument '-'"},
      {{"--", "--help"}, Request::kUsageError, "", "unexpected argument '--help'"},
      {{"--"}, Request::kStart, "", ""},
      // Qt's own options are not the program's, nor are near misses.
      {{"-platform", "offscreen"}, Request::kUsageError, "", "unrecognized option '-platform'"},
      {{"--helpme"}, Request::kUsageError, "", "unrecognized option '--helpme'"},
      {{"--Version"}, Request::kUsageError, "", "unrecognized option '--Version'"},
      {{"-v"}, Request::kUsageError, "", "unrecognized option '-v'"},
      {{"-hv"}, Request::kUsageError, "", "unrecognized option '-hv'"},
  };
  for (const Case& c : cases) {
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.request, c.request) << Joined(c.arguments);
    EXPECT_EQ(parsed.settings_file, c.settings_file) << Joined(c.arguments);
    EXPECT_EQ(parsed.error, c.error) << Joined(c.arguments);
  }
}

// The chooser moves the current folder while the program runs: a relative name is fixed at start.
TEST(CommandLineTest, ARelativeSettingsFileIsTakenFromTheStartingFolder) {
  testing::CurrentFolderGuard restore;
  TempFolder folder;
  // Makes the temporary folder current before parsing, since the relative name is resolved during
  // the parse. The file itself is never created: only its folder has to exist for the comparison
  // below.
  std::filesystem::current_path(folder.Path());
  const CommandLine parsed = ParseCommandLine({"--settings", "nightly.ini"});
  EXPECT_EQ(parsed.request, Request::kStart);
  const std::string named_folder = FolderPart(parsed.settings_file);
  // Compares the folders on disk and not their spelling, as one folder can be reached by several
  // paths, for example through a symbolic link.
  EXPECT_TRUE(std::filesystem::equivalent(NativePath(WithoutTrailingSeparators(named_folder)),
                                          folder.Path()))
      << parsed.settings_file;
  EXPECT_EQ(FileNamePart(parsed.settings_file), "nightly.ini");
  EXPECT_TRUE(IsAbsolutePath(parsed.settings_file)) << parsed.settings_file;
}

TEST(CommandLineTest, RepliesSayWhatTheyMustAndLeaveTheFolderAlone) {
  TempFolder folder;
  const FixedExecutableLocation executable(folder / "tarnwick");
  // No reply means that the program goes on to start.
  EXPECT_FALSE(ReplyTo(ParseCommandLine({}), executable));

  // Only the first mistake is reported: the stray "x" appears nowhere in the expected text.
  const auto error = ReplyTo(ParseCommandLine({"--bogus", "x"}), executable);
  // Stops the test here, because the lines below dereference the optional.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->status, kExitUsageError);
  EXPECT_EQ(error->out, "");
  EXPECT_EQ(error->err,
            "tarnwick: unrecognized option '--bogus'; try 'tarnwick --help' for more "
            "information\n");

  const auto version = ReplyTo(ParseCommandLine({"--version"}), executable);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, kExitCompleted);
  EXPECT_EQ(version->out, VersionText());
  EXPECT_TRUE(version->out.starts_with(VersionLine() + "\nCopyright (c) ")) << version->out;
  for (const char* needed : {"MIT licence", "NO WARRANTY"}) {
    EXPECT_NE(version->out.find(needed), std::string::npos) << needed;
  }
  EXPECT_TRUE(VersionLine().starts_with("tarnwick 1.")) << VersionLine();

  const auto help = ReplyTo(ParseCommandLine({"-h"}), executable);
  ASSERT_TRUE(help);
  EXPECT_EQ(help->status, kExitCompleted);
  EXPECT_TRUE(help->out.starts_with("Usage: tarnwick [--settings FILE] ")) << help->out;
  for (const char* option : {"--settings FILE", "-h, --help", "--version"}) {
    // Each option must open its own line, indented by two blanks, with at least two more before
    // its description.
    EXPECT_NE(help->out.find("\n  " + std::string(option) + "  "), std::string::npos) << option;
  }
  const std::string job = folder / "jobs/velmo.ini";
  const auto named = ReplyTo(ParseCommandLine({"--settings", job, "--help"}), executable);
  ASSERT_TRUE(named);
  // The sentence holds a path of unknown length and may be wrapped anywhere, so it is searched for
  // with the line breaks flattened.
  EXPECT_NE(Words(named->out).find("This run uses " + job + ", as --settings names it."),
            std::string::npos)
      << named->out;
  // Nothing may have been written by now: neither a settings file beside the executable nor the
  // "jobs" folder named above.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(CommandLineTest, HelpFitsATerminalAndNamesTheSettingsFileInUse) {
  TempFolder folder;
  const FixedExecutableLocation executable(folder / "tarnwick");
  const std::string help = ReplyTo(ParseCommandLine({"--help"}), executable)->out;

  const std::string in_use = "This executable uses " + (folder / "velmo.ini") + ", beside it.";
  EXPECT_EQ(SettingsInUseSentence(executable), in_use);
  std::istringstream lines(help);
  bool named = false;
  for (std::string line; std::getline(lines, line);) {
    // The first 20 characters are "This executable uses", which come before the path, so the line
    // is found whatever the folder is called.
    if (line.find(in_use.substr(0, 20)) != std::string::npos) {
      named = true;
      continue;  // holds a path of any length
    }
    // The size leaves out the line end, which getline removes, and counts bytes.
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_FALSE(line.ends_with(' ')) << line;
  }
  // Without this, a help text lacking the sentence would pass the loop unnoticed.
  EXPECT_TRUE(named) << help;
  // The loop cannot see this: getline gives the same last line with or without a line end.
  EXPECT_TRUE(help.ends_with("\n")) << help;
}

// A program that cannot find its own file still answers --help.
class LostExecutable : public ExecutableLocation {
 public:
  // Throws where a path is expected; ReplyTo has to catch it for the test below to get any help
  // text.
  std::string ExecutablePath() const override {
    throw std::runtime_error("No such file or directory");
  }
};

TEST(CommandLineTest, HelpWithoutTheProgramsOwnPathSaysSo) {
  const LostExecutable executable;
  const auto help = ReplyTo(ParseCommandLine({"--help"}), executable);
  ASSERT_TRUE(help);
  // The exception's own text must follow the colon. The raw output is searched, so this part may
  // not be broken across lines.
  EXPECT_NE(help->out.find("settings file cannot be found: No such file or directory"),
            std::string::npos)
      << help->out;
}

}  // namespace
}  // namespace tarnwick
