#include "platform/volumes.h"

namespace tarnwick {

bool IsUserVolume(const MountedVolume& volume) { return volume.root_path == "/"; }

std::vector<MountedVolume> UserVolumes(const std::vector<MountedVolume>& volumes) {
  std::vector<MountedVolume> result;
  for (const auto& volume : volumes) {
    if (IsUserVolume(volume)) result.push_back(volume);
  }
  return result;
}

std::string VolumeRootOf(const std::string&, const std::vector<MountedVolume>&) { return "/"; }

}  // namespace tarnwick
