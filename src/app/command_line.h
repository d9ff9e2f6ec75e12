// The command line: --settings for the job's file, and what the program answers without starting
// its window (--help, --version, a usage error). Everything here works without a display and
// leaves the settings file alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/executable_location.h"

namespace tarnwick {

// The help text as one document, so --help and the manual page say the same.
struct HelpItem {
  std::string_view term;  // "0", "--help"; empty for a plain paragraph
  std::string_view text;
};
struct HelpSection {
  std::string_view heading;  // empty for the opening paragraphs
  std::vector<HelpItem> items;
};
struct HelpDocument {
  std::string_view usage;    // "[--settings FILE] [-h | --help | --version]"
  std::string_view summary;  // one line, for the manual page's name
  std::vector<HelpSection> sections;
};
const HelpDocument& TheHelpDocument();

// The headings of the document's sections, after the opening one; --help names the settings
// file this executable uses after the settings section.
inline constexpr std::string_view kSettingsHeading = "Settings";
inline constexpr std::string_view kUnattendedHeading = "Unattended runs";
inline constexpr std::string_view kExitStatusHeading = "Exit status";
inline constexpr std::string_view kOptionsHeading = "Options";

// What the arguments ask for. Options as GNU programs take them: "--settings FILE" or
// "--settings=FILE", "--" before arguments that are not options. --help and --version are
// answered as they come, left to right, as is the first argument that is wrong.
struct CommandLine {
  enum class Request { kStart, kHelp, kVersion, kUsageError };
  Request request = Request::kStart;
  // --settings: the job's settings file as a full path (a relative one is taken from the folder
  // the program starts in, since the chooser moves the current folder later); empty for the file
  // the executable's place gives.
  std::string settings_file;
  // For a usage error: what is wrong, naming the argument ("unrecognized option '--x'").
  std::string error;
};
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);
CommandLine ParseCommandLine(int argc, char** argv);

// "tarnwick 1.5.0.0", the copyright and the licence, each line ending in a line end.
std::string VersionText();
// Its first line, without the line end.
std::string VersionLine();

// The one line a usage error writes to standard error, with its line end.
std::string UsageErrorText(std::string_view error);

// The help text for a terminal, lines of at most 80 characters; `settings_in_use` is the
// sentence naming this run's settings file.
std::string HelpText(std::string_view settings_in_use);

// What --help says about the settings file this run uses: the one --settings names, or the one
// this executable's place gives.
std::string SettingsInUseSentence(const ExecutableLocation& executable,
                                  std::string_view settings_file = {});

// What the program prints before it ends, for --help, --version or a usage error.
struct CommandLineReply {
  int status = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};
// Nothing when the program is to start as usual.
std::optional<CommandLineReply> ReplyTo(const CommandLine& command_line,
                                        const ExecutableLocation& executable);

// Prints the reply to `command_line`, if it has one, and gives the exit status; nothing when
// the program is to start as usual.
std::optional<int> AnswerCommandLine(const CommandLine& command_line);

}  // namespace tarnwick
