#include "app/manual_page.h"

#include <cctype>
#include <string_view>

#include "app/command_line.h"
#include "app/version.h"

namespace tarnwick {

namespace {

// Text as roff prints it literally: "-" as a minus (a hyphen would not paste into a shell),
// "'" as an apostrophe rather than a closing quote, "\" escaped, and no line taken for a request.
std::string Roff(std::string_view text) {
  std::string out;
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

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string ManualPage() {
  const HelpDocument& document = TheHelpDocument();
  std::string out;
  out += ".TH TARNWICK 1 \"\" \"" + Roff(VersionText().substr(0, VersionText().size() - 1)) +
         "\" \"User Commands\"\n";
  out += ".SH NAME\ntarnwick \\- " + Roff(document.summary) + "\n";
  out += ".SH SYNOPSIS\n.B tarnwick\n" + Roff(document.usage) + "\n";
  for (const HelpSection& section : document.sections) {
    out += ".SH \"" + (section.heading.empty() ? "DESCRIPTION" : Upper(section.heading)) + "\"\n";
    for (const HelpItem& item : section.items) {
      if (item.term.empty()) {
        out += ".PP\n" + Roff(item.text) + "\n";
      } else {
        out += ".TP\n.B " + Roff(item.term) + "\n" + Roff(item.text) + "\n";
      }
    }
    // Which file a given executable uses depends on where it is: --help says.
    if (section.heading == kSettingsHeading) {
      out +=
          ".PP\n" + Roff("Run tarnwick --help to see which file a given executable uses.") + "\n";
    }
  }
  return out;
}

}  // namespace tarnwick
