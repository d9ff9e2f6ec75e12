// What the desktop offers beyond message boxes: the open-file dialog and the URL opener.
#pragma once

#include <optional>
#include <string>

namespace tarnwick {

struct OpenFileRequest {
  std::string title;
  std::string initial_folder;
  std::string filter_name;  // one entry that matches every file
};

class OpenFileDialog {
 public:
  virtual ~OpenFileDialog() = default;
  // The chosen file's full path, or nothing when the user cancelled. A typed name of a
  // file that does not exist is accepted.
  virtual std::optional<std::string> ChooseFile(const OpenFileRequest& request) = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands the address to the desktop; whether that worked is not reported.
  virtual void OpenUrl(const std::string& address) = 0;
};

}  // namespace tarnwick
