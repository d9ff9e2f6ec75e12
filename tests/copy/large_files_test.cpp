// Files past 4 GiB and dates past 2038, as a backup box holds them. A 32-bit build without 64-bit
// file offsets and times takes such a source for a missing file, or wraps its offsets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "copy/copy_test_fixture.h"
#include "platform/clock.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::CopyCommandTest;

constexpr std::int64_t kGibibyte = std::int64_t{1} << 30;

// Noon on 1 July 2100, UTC: the year is 2100 in every time zone.
constexpr std::int64_t kMidsummer2100 = 4118083200 + 12 * 3600;

struct Mark {
  std::int64_t offset;
  std::string text;
};

// Memory the system can still hand out, from /proc/meminfo.
std::int64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::int64_t kib = 0;
  while (meminfo >> key >> kib) {
    if (key == "MemAvailable:") return kib << 10;
    meminfo.ignore(64, '\n');
  }
  return 0;
}

// Where the large files go: a tmpfs of the test's own where it can be mounted and the memory is
// there, else a folder under /var/tmp, on the disk (where /tmp may be in memory). Removed at the
// end.
class LargeFilesFolder {
 public:
  LargeFilesFolder(const fs::path& work, std::int64_t needed) {
    if (AvailableMemory() > needed + 2 * kGibibyte) {
      tmpfs_.emplace(work / "large", std::to_string((needed >> 20) + 64) + "m");
      if (tmpfs_->Mounted()) {
        path_ = PathText(work / "large");
        return;
      }
      tmpfs_.reset();
    }
    std::string pattern = "/var/tmp/tarnwick-large-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = on_disk_ = pattern;
    std::error_code error;
    if (fs::space(path_, error).available < static_cast<std::uintmax_t>(needed + kGibibyte)) {
      path_.clear();
    }
  }
  ~LargeFilesFolder() {
    std::error_code ignored;
    if (!on_disk_.empty()) fs::remove_all(on_disk_, ignored);
  }
  LargeFilesFolder(const LargeFilesFolder&) = delete;
  LargeFilesFolder& operator=(const LargeFilesFolder&) = delete;
  // Empty when there is room nowhere.
  const std::string& Path() const { return path_; }

 private:
  std::optional<testing::TmpfsMount> tmpfs_;
  std::string on_disk_;
  std::string path_;
};

// A sparse file of `size` bytes, zeros but for the marks.
void WriteSparse(const std::string& path, std::int64_t size, const std::vector<Mark>& marks) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0) << path;
  for (const Mark& mark : marks) {
    ASSERT_EQ(::pwrite(fd, mark.text.data(), mark.text.size(), mark.offset),
              static_cast<ssize_t>(mark.text.size()));
  }
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

void ExpectWhole(const std::string& path, std::int64_t size, const std::vector<Mark>& marks) {
  SCOPED_TRACE(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(::fstat(fd, &info), 0);
  EXPECT_EQ(info.st_size, size);
  for (const Mark& mark : marks) {
    // With the zeros on each side: a mark copied to a shifted place shows there too.
    const std::int64_t end = mark.offset + static_cast<std::int64_t>(mark.text.size());
    const std::int64_t from = std::max<std::int64_t>(mark.offset - 4, 0);
    const std::int64_t to = std::min<std::int64_t>(end + 4, size);
    const std::string expected = std::string(static_cast<std::size_t>(mark.offset - from), '\0') +
                                 mark.text + std::string(static_cast<std::size_t>(to - end), '\0');
    std::string read(expected.size(), 'x');
    EXPECT_EQ(::pread(fd, read.data(), read.size(), from), static_cast<ssize_t>(read.size()));
    EXPECT_EQ(read, expected) << "at " << mark.offset;
  }
  ::close(fd);
}

// A source just past 4 GiB crosses both limits of a 32-bit offset: 2 GiB (signed) and 4 GiB
// (unsigned). It is sparse and costs nothing to make, but the copy writes every byte, holes
// too, so each copy takes its full size and about 4 million system calls. The copy and the move
// take about 90 s on the disk here and 40 s in a tmpfs (a minute under qemu-user), so a tmpfs it
// is where it can be had, its 4 GiB of memory held for that long. One copy at a time.
TEST_F(CopyCommandTest, SparseFilePastFourGibibytesIsCopiedAndMovedWhole) {
  const std::int64_t size = 4 * kGibibyte + (1 << 20) + 123;
  const LargeFilesFolder large(folder.Path(), size);
  if (large.Path().empty()) GTEST_SKIP() << "no room for a 4 GiB file in memory or in /var/tmp";
  const std::string source = large.Path() + "/disk.img";
  const std::string out = large.Path() + "/out";
  fs::create_directory(out);
  state_.SetSourceText(source);
  state_.SetTargetText(out);

  const auto marks = [size](const std::string& round) {
    return std::vector<Mark>{{0, round + " begins"},
                             {2 * kGibibyte - 6, round + " across 2 GiB"},
                             {4 * kGibibyte - 6, round + " across 4 GiB"},
                             {size - 10, round + " ends"}};
  };
  WriteSparse(source, size, marks("copy"));
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  ExpectWhole(out + "/disk.img", size, marks("copy"));
  ExpectWhole(source, size, marks("copy"));
  fs::remove(out + "/disk.img");

  // An Auto Name move, as a scheduled backup makes it.
  WriteSparse(source, size, marks("move"));
  SetAutoName(true);
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_FALSE(fs::exists(source));
  const std::vector<std::string> copies = FilesIn(out);
  ASSERT_EQ(copies.size(), 1u);
  ExpectWhole(out + "/" + copies[0], size, marks("move"));
}

TEST_F(CopyCommandTest, SourceDatedPast2038IsCopiedAndMoved) {
  const timespec times[2] = {{kMidsummer2100, 0}, {kMidsummer2100, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source_.c_str(), times, 0), 0);
  struct stat info {};
  ASSERT_EQ(::stat(source_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, kMidsummer2100);

  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(testing::ReadFile(Out("report.txt")), "twelve bytes");

  SetAutoName(true);
  state_.SetAutoDelete(OptionState::kOn);
  Button1Click(state_, services);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.Texts().front();
  EXPECT_EQ(testing::ReadFile(Out("6-19-01-3-45-12 PM.txt")), "twelve bytes");
  EXPECT_FALSE(fs::exists(source_));
}

// The system clock's half of an automatic name: a date past 2038 keeps its century.
TEST(LocalTimeTest, DatesPast2038KeepTheirCentury) {
  const std::tm local = LocalCalendarTime(static_cast<std::time_t>(kMidsummer2100));
  EXPECT_EQ(local.tm_year + 1900, 2100);
  EXPECT_EQ(local.tm_mon + 1, 7);
}

}  // namespace
}  // namespace tarnwick
