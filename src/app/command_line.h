// The two arguments the program answers without starting its window, --help and --version.
// Everything here works without a display and leaves the settings file alone.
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
  std::string_view usage;    // "[--help | --version]"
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

// "tarnwick 1.5.0.0" and a line end.
std::string VersionText();

// The help text for a terminal, lines of at most 80 characters; `settings_in_use` is the
// sentence naming this executable's settings file.
std::string HelpText(std::string_view settings_in_use);

// What --help says about the settings file this executable uses.
std::string SettingsInUseSentence(const ExecutableLocation& executable);

// The text to print and exit with for --help or --version (the first of them given); nothing
// for any other arguments, which the program ignores.
std::optional<std::string> CommandLineReply(const std::vector<std::string_view>& arguments,
                                            const ExecutableLocation& executable);

// Answers --help or --version on standard output and gives the exit status; nothing when the
// program is to start as usual.
std::optional<int> AnswerCommandLine(int argc, char** argv);

}  // namespace tarnwick
