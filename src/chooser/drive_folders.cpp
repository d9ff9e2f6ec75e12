#include "chooser/drive_folders.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/native_path.h"
#include "platform/path_text.h"

namespace tarnwick {

namespace {

// True when `path` is `root` or lies below it; "/mnt/ab" is not below "/mnt/a".
bool IsAtOrBelow(std::string_view path, std::string_view root) {
  if (!path.starts_with(root)) return false;
  return path.size() == root.size() || IsPathSeparator(root.back()) ||
         IsPathSeparator(path[root.size()]);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(NativePath(path), error);
}

}  // namespace

std::string DriveItemText(const Drive& drive) {
  if (drive.label.empty() || drive.label == drive.root) return drive.root;
  return drive.root + " [" + drive.label + "]";
}

int DriveIndexOf(const std::string& folder, const std::vector<Drive>& drives) {
  int best = -1;
  std::size_t best_length = 0;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const std::string_view root = WithoutTrailingSeparators(drives[i].root);
    if (root.empty() || !IsAtOrBelow(folder, root)) continue;
    if (best < 0 || root.size() > best_length) {
      best = static_cast<int>(i);
      best_length = root.size();
    }
  }
  return best;
}

DriveFolders::DriveFolders(std::vector<Drive> drives) : drives_(std::move(drives)) {
  for (Drive& drive : drives_) {
    // So that a drive given as "/media/usb/" holds the "/media/usb" the chooser reports.
    drive.root = std::string(WithoutTrailingSeparators(drive.root));
    last_folders_.push_back(drive.root);
  }
}

int DriveFolders::NoteFolder(const std::string& folder) {
  const int index = DriveIndexOf(folder, drives_);
  if (index >= 0) last_folders_[static_cast<std::size_t>(index)] = folder;
  return index;
}

std::string DriveFolders::FolderFor(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= drives_.size()) return {};
  const std::string& last = last_folders_[static_cast<std::size_t>(index)];
  // A folder removed since the last visit would make the drive unreachable.
  return IsFolder(last) ? last : drives_[static_cast<std::size_t>(index)].root;
}

}  // namespace tarnwick
