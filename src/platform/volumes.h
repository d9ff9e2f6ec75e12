// Which mounted volumes a person would pick as a "drive" to copy to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct MountedVolume {
  std::string root_path;         // where it is mounted, e.g. "/", "/media/usb"
  std::string device;            // e.g. "/dev/sda1", "tmpfs"
  std::string file_system_type;  // e.g. "ext4", "tmpfs"
  friend bool operator==(const MountedVolume&, const MountedVolume&) = default;
};

// True for the root file system and real volumes (separate /home, removable media under
// /media or /run/media, /mnt); false for pseudo and system file systems.
bool IsUserVolume(const MountedVolume& volume);

// The user volumes among `volumes`, "/" first, the rest sorted by mount point. A mount point
// listed twice shows once, as its later entry (the mount on top).
std::vector<MountedVolume> UserVolumes(const std::vector<MountedVolume>& volumes);

// The volumes of a mount table as /proc/self/mountinfo gives it, in its order, with the octal
// escapes of its names ("\040" for a space) decoded. Reading the table asks no volume anything.
std::vector<MountedVolume> ParseMountInfo(std::string_view table);

// A volume label as udev names its link in /dev/disk/by-label ("MY\x20DISK"), decoded.
std::string DecodeLabelLinkName(std::string_view name);

}  // namespace tarnwick
