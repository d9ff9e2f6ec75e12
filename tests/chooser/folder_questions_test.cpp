/*
 * Tests what AnswerOf returns when asked to list a folder, open one, go back to a drive or name a
 * drive, and what is said when a drive does not answer in time. A failure comes back in the
 * answer's optional error, so the tests look there first or compare its text. For the listing
 * tests the answer's subfolders go on into a FolderList, which puts the chain of folders from the
 * root in front of them, and the rows are compared as a whole.
 */
#include "chooser/folder_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "view/folder_list.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

// One row of the list as plain values; the defaulted comparison lets a whole list be checked at
// once, with PrintTo showing the rows that differ.
struct Row {
  std::string name;
  std::string path;
  std::size_t depth;
  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name << " " << row.path << " @" << row.depth;
}

std::vector<Row> Rows(const FolderList& list) {
  std::vector<Row> rows;
  for (std::size_t row = 0; row < list.Size(); ++row) {
    rows.push_back({list.NameAt(row), list.PathAt(row), list.DepthAt(row)});
  }
  return rows;
}

// The chain rows for `folder`: "/" at depth 0, then each folder on the way down.
std::vector<Row> ChainTo(const std::string& folder) {
  std::vector<Row> chain = {{"/", "/", 0}};
  fs::path path = "/";
  // The root is already the first row, so only the parts after it are walked.
  for (const fs::path& part : fs::path(folder).relative_path()) {
    path /= part;
    // The row's depth is the number of rows before it: "/a/b" gives "/" at 0, "/a" at 1 and "/a/b"
    // at 2.
    chain.push_back({part.string(), path.string(), chain.size()});
  }
  return chain;
}

// The expected order in `subfolders` matters, since rows are compared one by one.
struct ListCase {
  const char* name;
  std::string folder;                   // relative to the fixture's folder
  std::vector<std::string> subfolders;  // what the list shows below the chain, in order
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Ordinary and hidden folders side by side, a hidden folder with folders of its own, and
// entries that are not folders.
class FolderListTest : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override {
    // The nested names also create their parents, such as ".config/tarnwick". "alpha" and "Alpha"
    // are two folders only on a file system that tells case apart, which the first case relies on.
    for (const char* name : {"beta", "Gamma", "alpha", "Alpha", ".hidden", "..two-dots",
                             ".config/tarnwick/.cache", ".config/tarnwick/jobs", ".config/Xyz"}) {
      fs::create_directories(temp_.Path() / name);
    }
    WriteFile(temp_ / "afile.txt", "not a folder");
    WriteFile(temp_ / ".profile", "a hidden file");
    // A link to a folder is listed like a folder, under the link's own name, and a leading dot
    // hides a link as it hides a folder.
    fs::create_directory_symlink(temp_ / "beta", temp_ / "link-to-beta");
    fs::create_directory_symlink(temp_ / "beta", temp_ / ".link-to-beta");
  }

  TempFolder temp_;
};

TEST_P(FolderListTest, ShowsTheChainThenTheVisibleSubfoldersSorted) {
  const ListCase& c = GetParam();
  const std::string folder = c.folder.empty() ? temp_.Path().string() : temp_ / c.folder;

  std::vector<Row> expected = ChainTo(folder);
  // Read before the subfolders are added: a chain of three rows uses depths 0 to 2, so the
  // subfolders all stand at depth 3, which is also the chain length expected below.
  const std::size_t depth = expected.size();
  for (const std::string& name : c.subfolders) {
    expected.push_back({name, folder + "/" + name, depth});
  }
  const FolderAnswer answer =
      AnswerOf({.purpose = FolderQuestion::Purpose::kList, .folder = folder});
  EXPECT_FALSE(answer.error) << answer.error->Text();
  const FolderList list(folder,
                        std::make_shared<const std::vector<std::string>>(answer.subfolders));
  EXPECT_EQ(Rows(list), expected);
  EXPECT_EQ(list.ChainLength(), depth);
}

// Sorting ignores case first, so "beta" comes before "Gamma" and "tarnwick" before "Xyz", where
// plain character order would put the capitals first. Names starting with a dot are left out only
// below the chain: ".config" and ".cache" still appear as chain rows when the list stands in or
// under them.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderListTest,
    ::testing::Values(
        ListCase{"HidesHiddenSubfolders", "", {"Alpha", "alpha", "beta", "Gamma", "link-to-beta"}},
        ListCase{"ShowsTheHiddenFolderItStandsIn", ".config", {"tarnwick", "Xyz"}},
        ListCase{"ShowsAHiddenFolderOnTheWay", ".config/tarnwick", {"jobs"}},
        ListCase{"StandsInAHiddenFolderWithNothingBelow", ".config/tarnwick/.cache", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderListRootTest, RootItemsAreNotDoubledSeparatorsAndNoneIsHidden) {
  const FolderList list(
      "/", std::make_shared<const std::vector<std::string>>(
               AnswerOf({.purpose = FolderQuestion::Purpose::kList, .folder = "/"}).subfolders));
  // Without a subfolder the loop below would check nothing and pass.
  ASSERT_GT(list.Size(), 1u);
  EXPECT_EQ(list.PathAt(0), "/");
  for (std::size_t row = 1; row < list.Size(); ++row) {
    // The root already ends in a separator, so joining with another would give "//name".
    EXPECT_EQ(list.PathAt(row), "/" + list.NameAt(row));
    EXPECT_NE(list.NameAt(row).front(), '.');
  }
}

TEST(FolderQuestionsTest, AFolderThatCannotBeOpenedSaysWhy) {
  TempFolder temp;
  const FolderAnswer missing =
      AnswerOf({.purpose = FolderQuestion::Purpose::kOpen, .folder = temp / "missing"});
  // The answer names the folder it was asked about even when opening it failed.
  EXPECT_EQ(missing.folder, temp / "missing");
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->Text(), "No such file or directory");
  WriteFile(temp / "file", "not a folder");
  // If no error came back, an empty SystemError stands in, so the optional is not read while it
  // holds nothing.
  EXPECT_EQ(AnswerOf({.purpose = FolderQuestion::Purpose::kOpen, .folder = temp / "file"})
                .error.value_or(SystemError{})
                .Text(),
            "Not a directory");
}

// A drive goes back to its last folder, or to its root when that folder has gone since.
TEST(FolderQuestionsTest, ADriveOpensAtItsLastFolderWhileThatIsThere) {
  TempFolder temp;
  fs::create_directories(temp / "stick/photos/2024");
  // `folder` is the drive's last folder and `root` is where to go if that is gone. The same
  // question is put twice below, with only the disk changed in between.
  const FolderQuestion drive{.purpose = FolderQuestion::Purpose::kDrive,
                             .folder = temp / "stick/photos",
                             .drive = 1,
                             .root = temp / "stick"};
  FolderAnswer answer = AnswerOf(drive);
  EXPECT_EQ(answer.folder, temp / "stick/photos");
  EXPECT_EQ(answer.subfolders, std::vector<std::string>{"2024"});
  fs::remove_all(temp / "stick/photos");
  answer = AnswerOf(drive);
  EXPECT_EQ(answer.folder, temp / "stick");
  // Falling back to the root counts as a success, so no error is reported; the root is empty now
  // because "photos" was all it held.
  EXPECT_FALSE(answer.error);
  EXPECT_TRUE(answer.subfolders.empty());
}

TEST(FolderQuestionsTest, ADrivesNameIsAskedOfTheDrive) {
  // The lookup is handed in with the question, so no real drive is needed. It receives the
  // question's folder as the root, and its result becomes the label as it is.
  const FolderAnswer answer =
      AnswerOf({.purpose = FolderQuestion::Purpose::kLabel,
                .folder = "/media/stick",
                .drive = 2,
                .ask_label = [](const std::string& root) { return "named at " + root; }});
  EXPECT_EQ(answer.label, "named at /media/stick");
}

TEST(FolderQuestionsTest, TheReasonForNoAnswerSaysHowLongItWasGiven) {
  EXPECT_EQ(NoAnswerError(kDriveAnswerTimeLimit).Text(),
            "its drive did not answer within 5 seconds");
  // A limit under one second is told as 1 second rather than 0, and in the singular.
  EXPECT_EQ(NoAnswerError(std::chrono::milliseconds(200)).Text(),
            "its drive did not answer within 1 second");
}

}  // namespace
}  // namespace tarnwick
