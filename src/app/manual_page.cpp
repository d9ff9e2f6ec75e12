/*
 * Builds the text of the manual page by joining entries of the help document with prose, settings
 * constants and examples held here. ManualPage creates one Page and hands it by reference to the
 * Write functions, which append to it, so the order of the calls is the order of the sections on
 * the page. Running text goes through RoffText, which escapes each word with Roff and then breaks
 * lines with Wrapped; terms and example lines go through Roff alone and stay on one line. A help
 * section asked for under a heading the help lacks ends the build of the page with an exception.
 */
#include "app/manual_page.h"

#include <cctype>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "app/command_line.h"
#include "app/startup.h"
#include "settings/settings_file.h"
#include "version.h"
#include "view/options.h"

namespace tarnwick {

namespace {

// Text as roff prints it literally: "-" as a minus (a hyphen would not paste into a shell),
// "'" as an apostrophe rather than a closing quote, "\" escaped, and no line taken for a request.
std::string Roff(std::string_view text) {
  std::string out;
  // "\&" prints nothing but takes the first place on the line, where roff looks for a request.
  // Only the start of the text is checked, so a caller passes one source line at a time. The
  // emptiness test must come first, because front() needs a character.
  if (!text.empty() && (text.front() == '.' || text.front() == '\'')) out += "\\&";
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\e";
        break;
      case '-':
        out += "\\-";
        break;
      case '\'':
        out += "\\(aq";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Source lines of at most 80 bytes, broken at blanks (a line end reads as a blank); a longer word
// keeps a line of its own. A line that would start with "." is kept from being read as a request.
std::string Wrapped(std::string_view text) {
  // Bytes of source are counted, not printed characters: the text arrives escaped, so a minus
  // written as "\-" takes two.
  constexpr std::size_t kWidth = 80;
  std::string out;
  std::size_t line_start = 0;
  while (!text.empty()) {
    // Without a blank left, end is npos: substr then takes the rest as the word, and remove_prefix
    // empties the text, which ends the loop. Two blanks in a row yield an empty word between them.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The 1 is the blank that would join the word to the line. With 74 bytes on the line, a word
    // of 5 makes 80 and stays, while one of 6 makes 81 and starts a new line. The first condition
    // keeps a too long word from leaving an empty line before it.
    if (out.size() > line_start && out.size() - line_start + 1 + word.size() > kWidth) {
      out += '\n';
      // From here out.size() == line_start means that the line is still empty, which is what keeps
      // a blank from being put before its first word.
      line_start = out.size();
    } else if (out.size() > line_start) {
      out += ' ';
    }
    if (out.size() == line_start && word.starts_with('.')) out += "\\&";
    out += word;
  }
  return out;
}

// A word with a "/" is a path: "\%" keeps it whole at the end of a line.
std::string RoffText(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!out.empty()) out += ' ';
    // The tests read the raw word, before Roff adds escapes, and "\%" has to stand at the word's
    // very start to work. So "~/jobs/nightly-report" becomes "\%~/jobs/nightly\-report".
    if (word.find('/') != std::string_view::npos && !word.starts_with('.')) out += "\\%";
    out += Roff(word);
  }
  // Wrapping comes last so that the width includes the escapes. No escape added here contains a
  // blank, so a line break cannot split one.
  return Wrapped(out);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is defined only for unsigned char values and EOF, and a plain char may be negative,
  // hence the cast on the way in.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The page's sections, in the order man-pages(7) gives them.
class Page {
 public:
  void Section(std::string_view name) {
    // The quotes make a heading of several words one macro argument. The name is not escaped, so
    // it must not contain a double quote or a backslash.
    out_ += ".SH \"" + std::string(name) + "\"\n";
    after_heading_ = true;
  }
  void Subsection(std::string_view name) {
    out_ += ".SS \"" + std::string(name) + "\"\n";
    after_heading_ = true;
  }
  // A heading starts a paragraph of its own.
  void Paragraph(std::string_view text) {
    if (!after_heading_) out_ += ".PP\n";
    out_ += RoffText(text) + "\n";
    after_heading_ = false;
  }
  void Term(std::string_view term, std::string_view text) {
    // .TP takes the next source line as the tag, so the term must stay on a single line: it is
    // escaped but not wrapped. The text below it may be wrapped freely.
    out_ += ".TP\n.B " + Roff(term) + "\n" + RoffText(text) + "\n";
    after_heading_ = false;
  }
  // Paragraphs and terms of the --help document.
  void Items(const std::vector<HelpItem>& items) {
    for (const HelpItem& item : items) {
      // An item without a term is running text. Going through Paragraph and Term, rather than
      // appending here, keeps the heading flag right for whatever follows.
      if (item.term.empty()) {
        Paragraph(item.text);
      } else {
        Term(item.term, item.text);
      }
    }
  }
  // Lines as they are typed or stored, indented.
  void Example(std::initializer_list<std::string_view> lines) {
    // .EX turns filling off, so each line prints as given. The lines are not wrapped, since a
    // break would change a command or a unit file, and an empty string gives the blank line
    // between two sections of a unit.
    out_ += std::string(after_heading_ ? "" : ".PP\n") + ".RS\n.EX\n";
    for (const std::string_view line : lines) out_ += Roff(line) + "\n";
    out_ += ".EE\n.RE\n";
    after_heading_ = false;
  }
  void References(std::initializer_list<std::string_view> pages) {
    if (!after_heading_) out_ += ".PP\n";
    after_heading_ = false;
    // The loop variable has to be a reference: its address is compared with that of the list's
    // last element to leave the comma off the final entry. A copy would never match.
    for (const std::string_view& page : pages) {
      // Each entry needs a "(": without one, open is npos and the second substr throws
      // std::out_of_range.
      const std::size_t open = page.find('(');
      // .BR alternates bold and roman between its arguments, so "crontab(5)" is written as ".BR
      // crontab (5)," with the name bold and the rest plain.
      out_ += ".BR " + Roff(page.substr(0, open)) + " " + std::string(page.substr(open)) +
              (&page != pages.end() - 1 ? ",\n" : "\n");
    }
  }
  // Appends finished roff source: the caller escapes what needs it and ends with a line end, or
  // the next macro would not start its own line. The heading flag is left as it was.
  void Raw(std::string_view text) { out_ += text; }
  const std::string& Text() const { return out_; }

 private:
  std::string out_;
  // True from a heading until the first paragraph, term, example or reference after it, which is
  // how those know to leave out .PP.
  bool after_heading_ = false;
};

const std::vector<HelpItem>& HelpItems(std::string_view heading) {
  for (const HelpSection& section : TheHelpDocument().sections) {
    if (section.heading == heading) return section.items;
  }
  // A heading renamed in the help but not here fails loudly instead of leaving a section empty.
  // manual_page_main does not catch this, so the generator ends without writing the page.
  throw std::logic_error("the help has no section " + std::string(heading));
}

std::string Key(const char* section, const char* key) {
  return "[" + std::string(section) + "] " + key;
}

// The terms repeat message wording as plain literals. "Cannot open the folder ...", for one,
// matches the text MoveChooserToTarget throws, so rewording a message means editing its entry here
// too.
void WriteDiagnostics(Page& page) {
  page.Section("DIAGNOSTICS");
  page.Paragraph(
      "In the window, messages show in message boxes. A run without a display writes each "
      "message to standard error as one line, \"tarnwick: <settings file>: <kind>: <message>\", "
      "with the system's reason in parentheses at the end where there is one; a completed copy "
      "writes nothing. When standard error is the journal, each line starts with its priority: "
      "<3> for an error, <4> for a warning, <6> for information, so journalctl -p err shows the "
      "failed runs. A run that did not complete, or that kept a move's source, also posts a "
      "desktop notification naming the "
      "job and the message, when the user's session bus is reachable.");
  page.Term("File to copy not found", "The source file is missing: nothing is copied.");
  page.Term("<source> could not be copied.",
            "The copy failed (the reason follows); the source stays, and so does an earlier "
            "file at the destination.");
  page.Term("<source> could not be copied, and the file at the destination is left incomplete.",
            "The copy could only be written over the destination in place (a folder that takes "
            "no new file) and failed on the way: that file is neither the earlier copy nor the "
            "new one. The source stays.");
  page.Term("<source> was copied, but the copy may not have reached the disk.",
            "The copy took the destination's place, but flushing it to the disk or closing it "
            "failed (the reason follows): it may not survive a power cut. A move keeps its "
            "source; the exit status is 1.");
  page.Term("<source> could not be deleted.",
            "A move's copy completed, but the source was kept: it changed during the copy, the "
            "copy did not read back equal to it, or the system refused to delete it. The exit "
            "status is 3.");
  page.Term("Cannot open the folder ...",
            "The stored target folder is gone (a backup disk not mounted): no copy runs.");
  page.Term("Unable to write to ...",
            "The settings file or its folder cannot be written, or another copy of the program "
            "held it for more than 5 seconds. At close the program asks whether to close without "
            "saving the source and target (No is the default).");
  page.Term("The settings file ... cannot be read: <why>",
            "Something at the settings file's place is not a readable text file: a folder, a "
            "pipe, not text.");
  page.Term("no display to show the window on; ...",
            "Started without a display, and Auto Execute is off.");
  page.Term("unrecognized option ..., unexpected argument ...",
            "The command line is wrong: nothing else is done, and the exit status is 2.");
}

void WriteEnvironment(Page& page) {
  page.Section("ENVIRONMENT");
  // "Unattended runs" is literal text pointing at the subsection ManualPage heads with
  // kUnattendedHeading; if that heading changes, this reference has to follow.
  page.Term("DISPLAY",
            "The X display the window opens on. When neither it nor WAYLAND_DISPLAY names a "
            "display that answers within 5 seconds, the program runs without a window (see "
            "Unattended runs).");
  page.Term("WAYLAND_DISPLAY",
            "The Wayland display the window opens on, natively, before DISPLAY is tried.");
  page.Term("XDG_CONFIG_HOME",
            "The user's configuration folder, where the settings are kept when not beside the "
            "executable: tarnwick/velmo.ini in it. Taken when it is an absolute path; otherwise "
            "the folder is ~/.config.");
  page.Term("HOME",
            "The home folder: the one ~/.config is in, and where the file dialog of an installed "
            "program opens.");
  page.Term("JOURNAL_STREAM",
            "Set by systemd when standard error is the journal: the lines of a run without a "
            "window then start with their priority.");
  page.Term("DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR",
            "The user's session bus (else XDG_RUNTIME_DIR/bus), where a run without a window "
            "that did not complete posts its notification. Without one, none is posted.");
  page.Term("LC_ALL, LC_TIME, LANG",
            "The first of them that is set names the locale whose date and time format Auto Name "
            "uses, with \"-\" in place of the characters a file name cannot hold.");
}

void WriteFiles(Page& page) {
  page.Section("FILES");
  page.Items(HelpItems(kSettingsHeading));
  page.Paragraph("Run tarnwick --help to see which file a given executable uses.");
  page.Paragraph(
      "velmo.ini is an INI file in UTF-8. One saved as UTF-16 with a byte-order mark is read "
      "and written back as UTF-16. One with no byte-order mark that is not UTF-8 is in the ANSI "
      "code page of Windows, taken to be Windows-1252: it is read and written back in it, or as "
      "UTF-16 when a value does not fit in it. Tarnwick for Windows makes a new one in that code "
      "page, or in UTF-16 when a value does not fit. The file holds lines [Section] each "
      "followed by lines key=value; section and key names match in any letter case. Its keys:");
  // The default and the disabling text are the constants FormCreate itself uses, so the page
  // follows them. Roff escapes their backslashes: "c:\some\file" goes out as "c:\esome\efile". The
  // std::string around the first literal is needed because two C strings cannot be added.
  page.Term(Key(setting::kFiles, setting::kSource),
            std::string("The file to copy, as a full path. Saved when the window closes. When "
                        "absent: ") +
                kDefaultSource + ", which names no file. " + kDisabledSource +
                " keeps the copy button and Auto Execute disabled until a file is chosen.");
  page.Term(Key(setting::kFiles, setting::kTarget),
            std::string("The folder to copy into. Saved when the window closes. When absent: ") +
                kDefaultTarget + ", a word rather than a folder.");
  // This is the table FormCreate loads the options from, so a new row gets its entry without an
  // edit here. The paragraph after the loop says "three options" in words and does need one.
  for (const OptionRow& row : kOptions) {
    page.Term(Key(row.section, row.key),
              std::string(row.captions.as_built) + ": " + row.stored_meaning);
  }
  page.Paragraph(
      "The three options are written as 1 or 0 the moment they are switched. They are read as "
      "integers, on when not zero: decimal, or hexadecimal after 0x or $. So 1, 2, -1 and 0x10 "
      "are on; 0, yes, true, an empty value and a missing key are off.");
}

void WriteTimerExample(Page& page) {
  page.Subsection("A systemd timer");
  page.Paragraph(
      "Switch Auto Execute on in the job's window. TimeoutStartSec stops a copy stuck on a dead "
      "network mount after an hour: a unit still starting skips every later run. Then the "
      "service unit ~/.config/systemd/user/tarnwick-nightly.service:");
  // In a unit file %h stands for the user's home folder, where a shell line would have "~". The
  // user's service manager may carry display variables from a desktop session; unsetting both lets
  // the job run without a window.
  page.Example({"[Unit]", "Description=Tarnwick nightly report copy", "", "[Service]",
                "Type=oneshot", "UnsetEnvironment=DISPLAY WAYLAND_DISPLAY", "TimeoutStartSec=1h",
                "ExecStart=/usr/bin/tarnwick --settings %h/jobs/nightly-report/velmo.ini"});
  page.Paragraph(
      "For a copy of the program in the job's folder, ExecStart=%h/jobs/nightly-report/tarnwick "
      "instead.");
  page.Paragraph("and the timer unit ~/.config/systemd/user/tarnwick-nightly.timer:");
  // Persistent=true makes systemd catch up on a run missed while the timer was inactive, for
  // instance with the machine off at 22:00.
  page.Example({"[Unit]", "Description=Run the Tarnwick nightly report copy at 22:00", "",
                "[Timer]", "OnCalendar=*-*-* 22:00", "Persistent=true", "", "[Install]",
                "WantedBy=timers.target"});
  page.Paragraph("and start it:");
  page.Example(
      {"systemctl --user daemon-reload", "systemctl --user enable --now tarnwick-nightly.timer"});
  page.Paragraph("Each run's messages go to the journal; the status shows the last exit status:");
  page.Example({"journalctl --user -u tarnwick-nightly.service",
                "systemctl --user status tarnwick-nightly.service"});
}

// The examples build on one another: the timer and cron lines use the nightly-report folder and
// settings file made in the first one, so a changed path has to be changed in all of them.
void WriteExamples(Page& page) {
  page.Section("EXAMPLES");
  page.Subsection("A copy job");
  page.Paragraph("Give the job a folder and a settings file of its own:");
  page.Example(
      {"mkdir -p ~/jobs/nightly-report", "tarnwick --settings ~/jobs/nightly-report/velmo.ini"});
  page.Paragraph(
      "Choose the file, the folder and the options, and close the window: the job is kept in "
      "~/jobs/nightly-report/velmo.ini. Or give the job a copy of the program of its own, which "
      "keeps the job beside it:");
  page.Example({"cp /usr/bin/tarnwick ~/jobs/nightly-report/", "~/jobs/nightly-report/tarnwick"});
  WriteTimerExample(page);
  page.Subsection("A cron line");
  page.Paragraph(
      "cron starts its jobs without a display and mails what they write. With crontab -e, every "
      "night at 22:00:");
  // The home folder is written $HOME, which cron's shell expands; the %h of the unit file would
  // not work, as cron gives "%" a meaning of its own. The first fields are minute 0 and hour 22.
  page.Example({"0 22 * * * /usr/bin/tarnwick --settings $HOME/jobs/nightly-report/velmo.ini"});
}

}  // namespace

std::string ManualPage() {
  const HelpDocument& document = TheHelpDocument();
  Page page;
  // .TH has to come before the first section. The version line is quoted so that blanks in it do
  // not split it into several arguments.
  page.Raw(".TH TARNWICK 1 " + std::string(kReleaseDate) + " \"" + Roff(VersionLine()) +
           "\" \"User Commands\"\n");
  // Paths and names are not to be broken at a hyphen.
  page.Raw(".nh\n");
  page.Section("NAME");
  // The form "name \- summary" on one line is what whatis and apropos index, so it is neither
  // wrapped nor put in a paragraph.
  page.Raw("tarnwick \\- " + Roff(document.summary) + "\n");
  page.Section("SYNOPSIS");
  page.Raw(".B tarnwick\n" + Roff(document.usage) + "\n");

  page.Section("DESCRIPTION");
  // The empty heading selects the help's section that has no title, its items opening the
  // description.
  page.Items(HelpItems(""));
  page.Paragraph(
      "In the window, From chooses the file and To opens the folder chooser below it "
      "(double-click a folder, or pick a volume); the big button copies. Double-click the about "
      "text to fold the window again, or press Enter or Escape while it has the focus; Tab "
      "reaches the link after the drive selector, and Enter opens it.");
  page.Subsection(kUnattendedHeading);
  page.Items(HelpItems(kUnattendedHeading));

  // Section titles are put in capitals as is usual in manual pages, but HelpItems compares exactly
  // and so must get the heading unchanged.
  page.Section(Upper(kOptionsHeading));
  page.Items(HelpItems(kOptionsHeading));
  page.Section(Upper(kExitStatusHeading));
  page.Items(HelpItems(kExitStatusHeading));
  WriteDiagnostics(page);
  WriteEnvironment(page);
  WriteFiles(page);
  WriteExamples(page);
  page.Section("SEE ALSO");
  page.References({"crontab(5)", "systemd.timer(5)", "systemd.service(5)", "journalctl(1)"});
  return page.Text();
}

}  // namespace tarnwick
