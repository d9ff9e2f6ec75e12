/*
 * Checks on real files in a temporary folder that a file's size, kind and identity are read
 * correctly, and that a file is removed only while it still matches an earlier snapshot. Snapshots
 * come from a path or from an opened SourceFile, and both must describe the same file. The removal
 * test takes its snapshot first, then changes the file, then asks for the removal.
 */
#include "platform/source_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

// Sizes past 2 and 4 GiB, which 32-bit sizes get wrong. The file is sparse: it takes no room.
TEST(SourceFileTest, SizesPastFourGibibytesAreWhole) {
  TempFolder folder;
  const std::string path = folder / "big.bin";
  WriteFile(path, "");
  // Cut to 32 bits, 5 GiB + 7 would read as 1 GiB + 7, a believable but wrong size.
  for (const std::uint64_t size : {3ull << 30, (5ull << 30) + 7}) {
    SCOPED_TRACE(size);
    std::error_code error;
    fs::resize_file(NativePath(path), size, error);
    // The skip leaves the whole test, so a refusal at the first size also drops the second.
    if (error) GTEST_SKIP() << "cannot make a large sparse file here: " << error.message();
    const std::optional<FileSnapshot> named = SnapshotOf(path);
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->size, size);
    EXPECT_EQ(named->kind, FileKind::kRegular);
    SourceFile opened;
    ASSERT_TRUE(opened.Open(path));
    ASSERT_TRUE(opened.Snapshot().Ok());
    EXPECT_EQ(opened.Snapshot()->size, size);
    EXPECT_TRUE(opened.Snapshot()->SameFileAs(*named));
  }
}

TEST(SourceFileTest, RemovesOnlyTheFileItWasShownUnchanged) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path);
    bool removed;
  };
  const Case cases[] = {
      {"unchanged", [](const std::string&) {}, true},
      {"grown",
       [](const std::string& path) {
         // The temporary stream closes at the end of this statement, so the added bytes are in the
         // file before the removal looks at it.
         std::ofstream(NativePath(path), std::ios::app | std::ios::binary) << "more";
       },
       false},
      {"another file under its name",
       [](const std::string& path) {
         // Name, size and contents stay the same here, so only the file's identity and times can
         // give the exchange away.
         fs::remove(NativePath(path));
         WriteFile(path, "same size");
       },
       false},
      {"gone", [](const std::string& path) { fs::remove(NativePath(path)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string path = folder / "report.txt";
    WriteFile(path, "same size");
    // A change in the same clock tick as the file's creation still shows.
    fs::last_write_time(NativePath(path),
                        fs::last_write_time(NativePath(path)) - std::chrono::hours(1));
    const std::optional<FileSnapshot> before = SnapshotOf(path);
    ASSERT_TRUE(before.has_value());
    c.change(path);
    // A file that is gone counts as changed too; it has no result of its own here.
    EXPECT_EQ(RemoveFileIfUnchanged(path, *before).result,
              c.removed ? RemoveOutcome::Result::kRemoved : RemoveOutcome::Result::kChanged);
    // A refused removal must leave the file in place, except where the case itself deleted it. The
    // std::string makes this compare text instead of pointers.
    EXPECT_EQ(fs::exists(NativePath(path)), c.what != std::string("gone") && !c.removed);
  }
}

TEST(SourceFileTest, FoldersAndMissingFilesAreToldApart) {
  TempFolder folder;
  EXPECT_EQ(SnapshotOf(PathText(folder.Path()))->kind, FileKind::kFolder);
  EXPECT_FALSE(SnapshotOf(folder / "missing.txt").has_value());
  EXPECT_FALSE(SourceFile().Open(folder / "missing.txt").Ok());
}

}  // namespace
}  // namespace tarnwick
