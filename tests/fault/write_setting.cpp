// Writes one setting through SettingsFile and exits, for the fault sweep of settings writes:
//   tarnwick_write_setting <file> <section> <key> <value>
// Exit status 0 when written; 1 with "tarnwick: <file>: Error: <message> (<reason>)" on standard
// error when the write failed as SettingsWriteError reports it; 4 on any other exception.
#include <exception>
#include <iostream>

#include "settings/settings_file.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: " << argv[0] << " <file> <section> <key> <value>\n";
    return 2;
  }
  try {
    tarnwick::SettingsFile(argv[1]).WriteSettingText(argv[2], argv[3], argv[4]);
    return 0;
  } catch (const tarnwick::SettingsWriteError& error) {
    std::cerr << "tarnwick: " << argv[1] << ": Error: " << error.what() << " (" << error.Reason()
              << ")" << std::endl;
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "tarnwick: " << argv[1] << ": not a SettingsWriteError: " << error.what()
              << std::endl;
    return 4;
  }
}
