#include "platform/volumes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/path_text.h"

namespace tarnwick {
namespace {

// Kernel and container file systems: nothing a person keeps files on.
constexpr std::string_view kPseudoFileSystems[] = {
    "autofs",     "aufs",      "binfmt_misc", "bpf",      "cgroup",  "cgroup2",   "configfs",
    "debugfs",    "devpts",    "devtmpfs",    "efivarfs", "fusectl", "hugetlbfs", "mqueue",
    "nfsd",       "nsfs",      "overlay",     "proc",     "pstore",  "ramfs",     "rpc_pipefs",
    "securityfs", "selinuxfs", "squashfs",    "sysfs",    "tmpfs",   "tracefs"};

// Places where the system mounts things for itself.
constexpr std::string_view kSystemPlaces[] = {"/proc", "/sys",      "/dev",
                                              "/run",  "/boot/efi", "/snap"};

// Places where people's own volumes get mounted.
constexpr std::string_view kUserPlaces[] = {"/media", "/mnt", "/run/media"};

// True when `path` is `place` or lies below it; "/mnt/ab" is not below "/mnt/a".
bool IsAtOrBelow(std::string_view path, std::string_view place) {
  if (place == "/") return path.starts_with('/');
  if (!path.starts_with(place)) return false;
  return path.size() == place.size() || path[place.size()] == '/';
}

bool IsStrictlyBelow(std::string_view path, std::string_view place) {
  return path.size() > place.size() + 1 && IsAtOrBelow(path, place);
}

bool IsPseudoFileSystem(std::string_view type) {
  return std::ranges::find(kPseudoFileSystems, type) != std::end(kPseudoFileSystems);
}

}  // namespace

bool IsUserVolume(const MountedVolume& volume) {
  const std::string_view root = WithoutTrailingSeparators(volume.root_path);
  // The root is always a drive, even when a container makes it an overlay.
  if (root == "/") return true;
  if (!root.starts_with('/')) return false;
  if (IsPseudoFileSystem(volume.file_system_type)) return false;
  const bool in_user_place =
      root.starts_with("/home") || std::ranges::any_of(kUserPlaces, [root](std::string_view place) {
        return IsStrictlyBelow(root, place);
      });
  if (in_user_place) return true;
  for (std::string_view place : kSystemPlaces) {
    if (IsAtOrBelow(root, place)) return false;
  }
  // Elsewhere only a real device: this drops bind helpers and fuse mounts of desktop services.
  return std::string_view(volume.device).starts_with("/dev/");
}

std::vector<MountedVolume> UserVolumes(const std::vector<MountedVolume>& volumes) {
  std::vector<MountedVolume> result;
  // Walk backwards so that of two mounts on one point the later, visible one is kept.
  for (auto volume = volumes.rbegin(); volume != volumes.rend(); ++volume) {
    if (!IsUserVolume(*volume)) continue;
    MountedVolume kept = *volume;
    kept.root_path = std::string(WithoutTrailingSeparators(kept.root_path));
    const bool seen = std::ranges::any_of(
        result, [&kept](const MountedVolume& v) { return v.root_path == kept.root_path; });
    if (!seen) result.push_back(std::move(kept));
  }
  // "/" sorts before any other absolute path, so a plain sort puts it first.
  std::ranges::sort(result, {}, &MountedVolume::root_path);
  return result;
}

}  // namespace tarnwick
