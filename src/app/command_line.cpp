/*
 * Turns the program's arguments into one request and answers the requests that need no window.
 * ParseCommandLine reduces the arguments to a CommandLine, ReplyTo turns that into an exit status
 * with text for the two output streams, and AnswerCommandLine does the printing, or gives nothing
 * when the program is to start. The help comes from one static document that HelpText lays out in
 * columns, adding the sentence SettingsInUseSentence makes for this run. Apart from that static
 * text nothing is kept between calls.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/exit_status.h"
#include "platform/journal_stream.h"
#include "platform/native_path.h"
#include "platform/path_text.h"
#include "settings/settings_location.h"
#include "version.h"

namespace tarnwick {

namespace {

constexpr const char* kProgramName = "tarnwick";
constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kIndent = 2;
constexpr std::string_view kSettingsOption = "--settings";

// A path that names the same file whatever the current folder becomes.
std::string FullPath(std::string_view path) {
  // An absolute path is passed on as it was typed. A relative one that cannot be completed is also
  // returned as typed, so the caller gets a name in either case and no exception for a failed
  // lookup.
  if (IsAbsolutePath(path)) return std::string(path);
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(NativePath(path), error);
  return error ? std::string(path) : PathText(full);
}

// Continues a line that already holds `column` characters, filling lines of at most kLineWidth
// characters, each further one indented by `indent`; a word longer than a line gets one of its own.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
  // True while no word stands on the current line. The first word follows the caller's `column`
  // characters without a space or a break, since the caller has already written its own padding.
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    // Only spaces are left, so trailing blanks in the text add nothing to the output.
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    // The 1 is the space before the word: at column 75 a word of 4 characters just fits (75 + 1 +
    // 4 = 80), and one of 5 moves to the next line. Since an empty line is never broken, an
    // overlong word does not leave a blank line before it.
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

// Built at the first call and shared by every later one. The document holds string views, so each
// text must live as long as the document does: literals do, but a text put together at run time
// needs a static string of its own.
const HelpDocument& TheHelpDocument() {
  // Static, and declared before the document, because the settings section keeps only a view of
  // it; a plain local would leave that view dangling after the first call.
  static const std::string user_settings =
      "An installed program (one with ../share/applications/" + std::string(kApplicationId) +
      ".desktop beside its folder, as a package or cmake --install leaves it), and one whose "
      "folder cannot be written, keeps the settings in " +
      std::string(kUserSettingsFileHelp) +
      " That holds whoever runs it, root too, unless a velmo.ini is beside it already: an "
      "administrator's velmo.ini there is the job for every user.";
  // The statuses under the exit status heading repeat the constants of exit_status.h as text, so a
  // change there needs the same change here.
  static const HelpDocument document{
      .usage = "[--settings FILE] [-h | --help | --version]",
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
            {"", user_settings},
            {"",
             "With --settings FILE, FILE is the job's settings file instead, wherever the "
             "program is: one installed program then serves any number of jobs, each with a file "
             "of its own."}}},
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
            {"2", "No display, and Auto Execute is off; or the command line is wrong."},
            {"3",
             "The start-up copy completed, but it was a move whose source had to be kept: the "
             "source changed during the copy, the copy did not read back equal to it, or it "
             "could not be deleted."},
            {"",
             "A run stopped by SIGTERM, SIGINT or SIGHUP removes its unfinished copy, keeps the "
             "source, and ends as that signal ends a program: a shell reports 128 plus the "
             "signal's number (143, 130, 129), systemd the signal."}}},
          {kOptionsHeading,
           {{"--settings FILE",
             "Use FILE as the job's settings file, instead of the velmo.ini this executable "
             "would use. The window, a run without one, the options and the close read and write "
             "it exactly as they would a velmo.ini beside a copy of the program; it is made when "
             "a setting is first saved. A relative FILE is taken from the folder the program "
             "starts in."},
            {"-h, --help", "Show this text and exit."},
            {"--version", "Show the version, the copyright and the licence, and exit."},
            {"",
             "Any other option, and any argument that is not an option, is an error: the "
             "program says so in one line and exits with status 2."}}},
      }};
  return document;
}

std::string VersionLine() { return std::string(kProgramName) + " " + kVersion; }

std::string VersionText() {
  return VersionLine() + "\n" + kCopyright +
         "\n"
         "License: the MIT licence (Expat). This is free software: you are free to change\n"
         "and redistribute it. There is NO WARRANTY, to the extent permitted by law.\n";
}

// For "unexpected argument 'x'" the line is: tarnwick: unexpected argument 'x'; try 'tarnwick
// --help' for more information.
std::string UsageErrorText(std::string_view error) {
  return std::string(kProgramName) + ": " + std::string(error) + "; try '" + kProgramName +
         " --help' for more information\n";
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine command_line;
  // Fills in the shared result and returns a copy of it, so each error branch can end the parse in
  // one statement.
  const auto usage_error = [&command_line](std::string error) {
    command_line.request = CommandLine::Request::kUsageError;
    command_line.error = std::move(error);
    return command_line;
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" counts as an argument, not an option. After "--" everything is an argument and
    // therefore an error, while a "--" with nothing behind it is accepted.
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      return usage_error("unexpected argument '" + std::string(argument) + "'");
    }
    if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      command_line.request = CommandLine::Request::kHelp;
      return command_line;
    } else if (argument == "--version") {
      command_line.request = CommandLine::Request::kVersion;
      return command_line;
    } else if (argument == kSettingsOption || argument.starts_with("--settings=")) {
      std::string_view file;
      // The text after the "=" is the file: in "--settings=job.ini" the name and the "=" take 11
      // characters, which leaves "job.ini".
      if (argument != kSettingsOption) {
        file = argument.substr(kSettingsOption.size() + 1);
      } else if (i + 1 < arguments.size()) {
        // Takes the next argument whatever it looks like and steps over it, so "--settings --help"
        // names a file called "--help" and shows no help.
        file = arguments[++i];
      } else {
        return usage_error("option '--settings' requires a file name");
      }
      // Catches "--settings=" and an empty next argument alike. An empty settings_file means that
      // the option was not given, so letting one through would silently select the default file.
      if (file.empty()) return usage_error("option '--settings' requires a file name");
      command_line.settings_file = FullPath(file);
    } else {
      return usage_error("unrecognized option '" + std::string(argument) + "'");
    }
  }
  return command_line;
}

// Skips the program name. With an argc of 0 the minimum is 0 as well, so the range is empty
// instead of beginning past its own end.
CommandLine ParseCommandLine(int argc, char** argv) {
  return ParseCommandLine(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
}

std::string HelpText(std::string_view settings_in_use) {
  const HelpDocument& document = TheHelpDocument();
  std::string out =
      "Usage: " + std::string(kProgramName) + " " + std::string(document.usage) + "\n";
  for (const HelpSection& section : document.sections) {
    out += '\n';
    const std::size_t indent = section.heading.empty() ? 0 : kIndent;
    if (!section.heading.empty()) out += std::string(section.heading) + ":\n";
    // The longest term of the section sets the column of its texts. With "--settings FILE" (15
    // characters) the texts begin after 2 + 15 + 2 = 19 characters, and "-h, --help" is padded
    // with 7 spaces to reach the same column.
    std::size_t term_width = 0;
    for (const HelpItem& item : section.items) term_width = std::max(term_width, item.term.size());

    bool after_paragraph = false;
    for (const HelpItem& item : section.items) {
      // Paragraphs stand apart; a list of terms is kept together.
      if (&item != &section.items.front() && (item.term.empty() || after_paragraph)) out += '\n';
      std::string line(indent, ' ');
      // An item without a term keeps only the section's indent, so a paragraph wraps at the margin
      // even among terms.
      if (!item.term.empty()) {
        line += item.term;
        line.append(term_width - item.term.size() + kIndent, ' ');
      }
      out += line;
      AppendWrapped(out, item.text, line.size(), line.size());
      after_paragraph = item.term.empty();
    }
    // Matched by the heading's text, so the section in the document has to use this same constant
    // for the sentence to appear.
    if (section.heading == kSettingsHeading) {
      out += '\n';
      out.append(indent, ' ');
      AppendWrapped(out, settings_in_use, indent, indent);
    }
  }
  return out;
}

// A file named by --settings wins without looking at the executable's place. A failed lookup
// becomes a sentence too, so --help still prints the rest of its text.
std::string SettingsInUseSentence(const ExecutableLocation& executable,
                                  std::string_view settings_file) {
  if (!settings_file.empty()) {
    return "This run uses " + std::string(settings_file) + ", as --settings names it.";
  }
  try {
    const SettingsLocation location = LocateSettingsFile(executable.ExecutablePath());
    // The reason is chosen in order: `installed` matters only once the file is known to be in the
    // user's configuration, and what remains there is a folder that cannot be written.
    return "This executable uses " + location.path +
           (!location.in_user_config ? ", beside it."
            : location.installed     ? ", as it is installed."
                                     : ", as its own folder cannot be written.");
  } catch (const std::exception& error) {
    return std::string("This executable's settings file cannot be found: ") + error.what();
  }
}

// Decides without printing anything. Only a usage error fills `err`, and only help and version
// fill `out`.
std::optional<CommandLineReply> ReplyTo(const CommandLine& command_line,
                                        const ExecutableLocation& executable) {
  switch (command_line.request) {
    case CommandLine::Request::kStart:
      return std::nullopt;
    case CommandLine::Request::kHelp:
      return CommandLineReply{
          .status = kExitCompleted,
          .out = HelpText(SettingsInUseSentence(executable, command_line.settings_file)),
          .err = {}};
    case CommandLine::Request::kVersion:
      return CommandLineReply{.status = kExitCompleted, .out = VersionText(), .err = {}};
    case CommandLine::Request::kUsageError:
      return CommandLineReply{
          .status = kExitUsageError, .out = {}, .err = UsageErrorText(command_line.error)};
  }
  // Each enumerator returns above, so only a value outside the enumeration gets here, and it
  // counts as a normal start.
  return std::nullopt;
}

std::optional<int> AnswerCommandLine(const CommandLine& command_line) {
  const ProcessExecutableLocation executable;
  const auto reply = ReplyTo(command_line, executable);
  if (!reply) return std::nullopt;
  if (!reply->err.empty()) {
    // The temporary string gives %s a terminated text and lives until fprintf has returned. For a
    // usage error `out` is empty: the fwrite below then writes 0 of 0 characters, which passes its
    // check, and the usage status is returned.
    std::fprintf(stderr, "%s%s", std::string(JournalPriorityPrefix(EventType::kError)).c_str(),
                 reply->err.c_str());
  }
  // A reply that did not arrive (a full disk, a closed pipe) is a failure.
  if (std::fwrite(reply->out.data(), 1, reply->out.size(), stdout) != reply->out.size() ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: cannot write to standard output\n", kProgramName);
    return kExitNotCompleted;
  }
  return reply->status;
}

}  // namespace tarnwick
