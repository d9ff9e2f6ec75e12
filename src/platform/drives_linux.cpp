#include "platform/drives_linux.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/volumes.h"

namespace tarnwick {

namespace {

// A device's own path, through the links that name it ("/dev/disk/by-label/X", "/dev/mapper/y").
std::string DevicePath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Each labelled device's label, by device path.
std::map<std::string, std::string> LabelsByDevice() {
  std::map<std::string, std::string> labels;
  const std::string folder = "/dev/disk/by-label/";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return labels;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    labels.emplace(DevicePath(folder + name), DecodeLabelLinkName(name));
  }
  ::closedir(dir);
  return labels;
}

}  // namespace

std::vector<Drive> MountedDriveList::Drives() const {
  std::ifstream table("/proc/self/mountinfo", std::ios::binary);
  std::ostringstream text;
  text << table.rdbuf();
  const std::map<std::string, std::string> labels = LabelsByDevice();
  std::vector<Drive> drives;
  for (const MountedVolume& volume : UserVolumes(ParseMountInfo(text.str()))) {
    Drive drive{volume.root_path, {}};
    if (volume.device.starts_with("/dev/")) {
      const auto label = labels.find(DevicePath(volume.device));
      if (label != labels.end()) drive.label = label->second;
    }
    drives.push_back(std::move(drive));
  }
  return drives;
}

}  // namespace tarnwick
