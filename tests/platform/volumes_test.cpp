/*
 * Checks which mounted file systems are offered as volumes, in what order, and how they are read
 * from the kernel's mount table. ParseMountInfo turns the table's text into MountedVolume entries,
 * IsUserVolume judges a single entry, and UserVolumes filters, merges and sorts a list of them.
 * The tests feed these with made-up entries and texts; only the last one looks at the mounts of
 * the machine it runs on.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/drives_linux.h"

namespace tarnwick {

// Stands outside the unnamed namespace on purpose: gtest finds PrintTo through the namespace of
// the argument's type, and that lookup does not see into an unnamed namespace nested there.
void PrintTo(const MountedVolume& v, std::ostream* os) {
  *os << v.root_path << " " << v.device << " " << v.file_system_type;
}

namespace {

struct VolumeCase {
  const char* name;
  // Filled in the order root path, device, file system type.
  MountedVolume volume;
  bool user_volume;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class IsUserVolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(IsUserVolumeTest, KeepsOnlyWhatAPersonWouldCopyTo) {
  EXPECT_EQ(IsUserVolume(GetParam().volume), GetParam().user_volume);
}

// Neither place nor type decides alone, and several rows differ in just one of them. An overlay
// counts at "/" but not under /var/lib/docker, a network share counts under /mnt but not under
// /srv, and tmpfs does not count even under /mnt. /run is left out except for /run/media, and
// /boot/efi is left out although /boot is kept. "/home2" guards against special treatment of /home
// spilling over to names that merely begin alike.
INSTANTIATE_TEST_SUITE_P(
    Mounts, IsUserVolumeTest,
    ::testing::Values(
        VolumeCase{"RootDisk", {"/", "/dev/sda2", "ext4"}, true},
        VolumeCase{"ContainerRoot", {"/", "overlay", "overlay"}, true},
        VolumeCase{"SeparateHome", {"/home", "/dev/sda3", "ext4"}, true},
        VolumeCase{"SecondHome", {"/home2", "/dev/sdb1", "xfs"}, true},
        VolumeCase{"UsbStick", {"/media/usb", "/dev/sdb1", "vfat"}, true},
        VolumeCase{"DesktopMountedStick", {"/run/media/ann/STICK", "/dev/sdc1", "exfat"}, true},
        VolumeCase{"TrailingSeparator", {"/run/media/ann/STICK/", "/dev/sdc1", "exfat"}, true},
        VolumeCase{"NetworkShareUnderMnt", {"/mnt/server", "//host/share", "cifs"}, true},
        VolumeCase{"SshfsUnderMnt", {"/mnt/backup", "ann@host:", "fuse.sshfs"}, true},
        VolumeCase{"DiskElsewhere", {"/data", "/dev/nvme0n1p3", "ext4"}, true},
        VolumeCase{"Boot", {"/boot", "/dev/sda1", "ext4"}, true},
        VolumeCase{"BootEfi", {"/boot/efi", "/dev/sda1", "vfat"}, false},
        VolumeCase{"NfsElsewhere", {"/srv/share", "host:/export", "nfs"}, false},
        VolumeCase{"TmpfsUnderMnt", {"/mnt/sandbox", "tmpfs", "tmpfs"}, false},
        VolumeCase{"TmpfsInTmp", {"/tmp/scratch", "tmpfs", "tmpfs"}, false},
        VolumeCase{"AutofsPlaceholder", {"/media/nfs", "systemd-1", "autofs"}, false},
        VolumeCase{
            "DockerLayer", {"/var/lib/docker/overlay2/x/merged", "overlay", "overlay"}, false},
        VolumeCase{"Snap", {"/snap/core22/1033", "/dev/loop3", "squashfs"}, false},
        VolumeCase{"SnapOtherType", {"/snap/tool/1", "/dev/loop4", "ext4"}, false},
        VolumeCase{"UserRuntime", {"/run/user/1000", "tmpfs", "tmpfs"}, false},
        VolumeCase{"RunOnDevice", {"/run/initramfs/live", "/dev/sr0", "iso9660"}, false},
        VolumeCase{"SharedMemory", {"/dev/shm", "tmpfs", "tmpfs"}, false},
        VolumeCase{"Proc", {"/proc", "proc", "proc"}, false},
        VolumeCase{"BinfmtMisc", {"/proc/sys/fs/binfmt_misc", "binfmt_misc", "binfmt_misc"}, false},
        VolumeCase{"Cgroups", {"/sys/fs/cgroup", "cgroup2", "cgroup2"}, false},
        VolumeCase{"EfiVariables", {"/sys/firmware/efi/efivars", "efivarfs", "efivarfs"}, false},
        VolumeCase{"NotAPath", {"none", "/dev/sdb1", "ext4"}, false}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// Keeps the order of the list, so a comparison with its result checks the sorting as well as the
// selection.
std::vector<std::string> RootPaths(const std::vector<MountedVolume>& volumes) {
  std::vector<std::string> paths;
  for (const MountedVolume& volume : volumes) paths.push_back(volume.root_path);
  return paths;
}

TEST(UserVolumesTest, PutsRootFirstAndSortsTheRest) {
  // The root stands third and /mnt/disk before /media/usb, so returning the entries in the order
  // given would fail. /proc and /run/user/1000 must drop out.
  const std::vector<MountedVolume> mounted = {
      {"/proc", "proc", "proc"},           {"/mnt/disk", "/dev/sdd1", "ext4"},
      {"/", "/dev/sda2", "ext4"},          {"/run/user/1000", "tmpfs", "tmpfs"},
      {"/media/usb", "/dev/sdb1", "vfat"}, {"/home", "/dev/sda3", "ext4"},
  };
  EXPECT_EQ(RootPaths(UserVolumes(mounted)),
            (std::vector<std::string>{"/", "/home", "/media/usb", "/mnt/disk"}));
}

TEST(UserVolumesTest, ShowsAMountPointOnceAsTheMountOnTop) {
  // The last two entries are one mount point, though one is written with a trailing separator. The
  // later one lies on top and hides the earlier, so its device must win, under the path without
  // the separator.
  const std::vector<MountedVolume> mounted = {
      {"/", "/dev/sda2", "ext4"},
      {"/mnt/disk", "/dev/sdb1", "ext4"},
      {"/mnt/disk/", "/dev/sdc1", "ext4"},
  };
  const std::vector<MountedVolume> volumes = UserVolumes(mounted);
  // Must stop the test on a mismatch, since the next line reads the second element.
  ASSERT_EQ(RootPaths(volumes), (std::vector<std::string>{"/", "/mnt/disk"}));
  EXPECT_EQ(volumes[1].device, "/dev/sdc1");
}

// The mount table as the kernel writes it: optional fields before "-", names with blanks and
// backslashes escaped in octal.
TEST(MountInfoTest, ReadsMountPointSourceAndTypeOfEachLine) {
  // The lines carry none, one or two optional fields, so type and source can be found only by
  // looking for the "-". The escapes are three octal digits: \040 is 32, a blank, and \134 is 92,
  // a backslash. The last two lines are skipped without harm to the others: one has no "-", the
  // other nothing after it.
  const char* table =
      "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
      "27 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
      "45 27 8:17 / /media/ann/My\\040Stick rw shared:30 master:2 - vfat /dev/sdb1 rw\n"
      "46 27 0:52 / /mnt/view rw - fuse.bindfs /srv/a\\134b rw,user_id=0\n"
      "broken line\n"
      "47 27 0:53 / /mnt/x rw -\n";
  EXPECT_EQ(ParseMountInfo(table),
            (std::vector<MountedVolume>{{"/proc", "proc", "proc"},
                                        {"/", "/dev/sda2", "ext4"},
                                        {"/media/ann/My Stick", "/dev/sdb1", "vfat"},
                                        {"/mnt/view", "/srv/a\\b", "fuse.bindfs"}}));
  EXPECT_EQ(RootPaths(UserVolumes(ParseMountInfo(table))),
            (std::vector<std::string>{"/", "/media/ann/My Stick", "/mnt/view"}));
}

TEST(MountInfoTest, LabelLinksDecodeTheirEscapes) {
  EXPECT_EQ(DecodeLabelLinkName("BACKUP"), "BACKUP");
  // An escape takes exactly two hex digits, so "\x2f2" is a slash followed by the digit 2.
  EXPECT_EQ(DecodeLabelLinkName("My\\x20Disk\\x2f2"), "My Disk/2");
  // An escape cut short is kept as it stands.
  EXPECT_EQ(DecodeLabelLinkName("odd\\x2"), "odd\\x2");
}

TEST(MountInfoTest, TheMachinesTableListsTheRootFirst) {
  // Mounts differ from machine to machine, so beyond the root's place at the front only the null
  // ask_label of each drive is checked.
  const std::vector<Drive> drives = MountedDriveList().Drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0].root, "/");
  for (const Drive& drive : drives) EXPECT_EQ(drive.ask_label, nullptr) << drive.root;
}

}  // namespace
}  // namespace tarnwick
