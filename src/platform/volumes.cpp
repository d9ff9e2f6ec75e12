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

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// "\" followed by `digits` digits of `base` (after `prefix`) stands for the byte they give.
std::string Unescaped(std::string_view text, std::string_view prefix, int digits, int base) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t start = i + 1 + prefix.size();
    if (text[i] == '\\' && text.substr(i + 1, prefix.size()) == prefix &&
        start + static_cast<std::size_t>(digits) <= text.size()) {
      int value = 0;
      bool valid = true;
      for (int d = 0; d < digits; ++d) {
        const int digit = DigitValue(text[start + static_cast<std::size_t>(d)], base);
        valid = valid && digit >= 0;
        value = value * base + digit;
      }
      if (valid && value < 256) {
        out += static_cast<char>(value);
        i = start + static_cast<std::size_t>(digits) - 1;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t end = std::min(line.find(' ', start), line.size());
    if (end > start) fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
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

std::vector<MountedVolume> ParseMountInfo(std::string_view table) {
  std::vector<MountedVolume> volumes;
  while (!table.empty()) {
    const std::size_t end = std::min(table.find('\n'), table.size());
    const std::vector<std::string_view> fields = Fields(table.substr(0, end));
    table.remove_prefix(std::min(end + 1, table.size()));
    // ID, parent, device number, root, mount point, options, optional fields up to "-", then
    // the file system's type and its source.
    const auto separator = std::ranges::find(fields, std::string_view("-"));
    if (fields.size() < 6 || separator == fields.end() || fields.end() - separator < 3) continue;
    volumes.push_back({Unescaped(fields[4], "", 3, 8), Unescaped(*(separator + 2), "", 3, 8),
                       Unescaped(*(separator + 1), "", 3, 8)});
  }
  return volumes;
}

std::string DecodeLabelLinkName(std::string_view name) { return Unescaped(name, "x", 2, 16); }

}  // namespace tarnwick
