#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "settings/settings_location.h"
#include "version.h"

namespace tarnwick {

namespace {

constexpr const char* kProgramName = "tarnwick";
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kIndent = 2;

// Continues a line that already holds `column` characters, filling lines of at most kLineWidth
// characters, each further one indented by `indent`; a word longer than a line gets one of its own.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    if (!line_empty && column + 1 + word.size() > kLineWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  out += '\n';
}

}  // namespace

const HelpDocument& TheHelpDocument() {
  static const std::string user_settings =
      "An installed program (one with ../share/applications/" + std::string(kApplicationId) +
      ".desktop beside its folder, as a package or cmake --install leaves it), and one whose "
      "folder cannot be written, keeps the settings in " +
      std::string(kUserSettingsFileHelp) +
      " That holds whoever runs it, root too, unless a velmo.ini is beside it already: an "
      "administrator's velmo.ini there is the job for every user.";
  static const HelpDocument document{
      .usage = "[--help | --version]",
      .summary = "copy one chosen file into one chosen folder",
      .sections = {
          {"",
           {{"",
             "Tarnwick copies one chosen file into one chosen folder at the press of a button. "
             "Three stored options extend the copy: Auto Name names the copy after the date and "
             "time instead of the source's own name, Auto Delete deletes the source after a "
             "completed copy (the copy becomes a move), and Auto Execute copies as soon as the "
             "program starts, without input, so that a scheduler can run it."}}},
          {kSettingsHeading,
           {{"",
             "The source, the target and the three options are kept in velmo.ini beside the "
             "executable, so each copy of the program in a folder of its own serves a copy job "
             "of its own. The options are saved the moment they are switched, the source and the "
             "target when the window closes."},
            {"", user_settings}}},
          {kUnattendedHeading,
           {{"",
             "With no display reachable and Auto Execute on, the start-up copy runs without a "
             "window, and each message goes to standard error as a line beginning "
             "\"tarnwick: \". With no display and Auto Execute off, the program says in one line "
             "that it needs a display."}}},
          {kExitStatusHeading,
           {{"0", "The start-up copy completed, or, with a window, no start-up copy was due."},
            {"1",
             "The start-up copy did not complete, or may not have reached the disk (with a "
             "window: once the window has closed), or the settings file cannot be read."},
            {"2", "No display, and Auto Execute is off."},
            {"3",
             "The start-up copy completed, but it was a move whose source had to be kept: the "
             "source changed during the copy, the copy did not read back equal to it, or it "
             "could not be deleted."}}},
          {kOptionsHeading,
           {{"--help", "Show this text and exit."},
            {"--version", "Show the version and exit."},
            {"", "Any other argument is ignored."}}},
      }};
  return document;
}

std::string VersionText() { return std::string(kProgramName) + " " + kVersion + "\n"; }

std::string HelpText(std::string_view settings_in_use) {
  const HelpDocument& document = TheHelpDocument();
  std::string out =
      "Usage: " + std::string(kProgramName) + " " + std::string(document.usage) + "\n";
  for (const HelpSection& section : document.sections) {
    out += '\n';
    const std::size_t indent = section.heading.empty() ? 0 : kIndent;
    if (!section.heading.empty()) out += std::string(section.heading) + ":\n";
    std::size_t term_width = 0;
    for (const HelpItem& item : section.items) term_width = std::max(term_width, item.term.size());

    bool after_paragraph = false;
    for (const HelpItem& item : section.items) {
      // Paragraphs stand apart; a list of terms is kept together.
      if (&item != &section.items.front() && (item.term.empty() || after_paragraph)) out += '\n';
      std::string line(indent, ' ');
      if (!item.term.empty()) {
        line += item.term;
        line.append(term_width - item.term.size() + kIndent, ' ');
      }
      out += line;
      AppendWrapped(out, item.text, line.size(), line.size());
      after_paragraph = item.term.empty();
    }
    if (section.heading == kSettingsHeading) {
      out += '\n';
      out.append(indent, ' ');
      AppendWrapped(out, settings_in_use, indent, indent);
    }
  }
  return out;
}

std::string SettingsInUseSentence(const ExecutableLocation& executable) {
  try {
    const SettingsLocation location = LocateSettingsFile(executable.ExecutablePath());
    return "This executable uses " + location.path +
           (!location.in_user_config ? ", beside it."
            : location.installed     ? ", as it is installed."
                                     : ", as its own folder cannot be written.");
  } catch (const std::exception& error) {
    return std::string("This executable's settings file cannot be found: ") + error.what();
  }
}

std::optional<std::string> CommandLineReply(const std::vector<std::string_view>& arguments,
                                            const ExecutableLocation& executable) {
  for (const std::string_view argument : arguments) {
    if (argument == "--version") return VersionText();
    if (argument == "--help") return HelpText(SettingsInUseSentence(executable));
  }
  return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const ProcessExecutableLocation executable;
  const auto reply = CommandLineReply(arguments, executable);
  if (!reply) return std::nullopt;
  // A reply that did not arrive (a full disk, a closed pipe) is a failure.
  if (std::fwrite(reply->data(), 1, reply->size(), stdout) != reply->size() ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", kProgramName);
    return 1;
  }
  return 0;
}

}  // namespace tarnwick
