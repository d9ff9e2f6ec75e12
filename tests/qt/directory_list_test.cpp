#include "qt/directory_list.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/chooser_list.h"
#include "support/test_support.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

std::vector<std::string> Rows(const DirectoryList& list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    rows.push_back(list.FolderAt(row).toStdString());
  }
  return rows;
}

std::string TextAt(const DirectoryList& list, int row) {
  return list.model()->index(row, 0).data().toString().toStdString();
}

// "/", "/tmp", "/tmp/x" for "/tmp/x".
std::vector<std::string> ChainTo(const std::string& folder) {
  std::vector<std::string> chain = {"/"};
  fs::path path = "/";
  for (const fs::path& part : fs::path(folder).relative_path()) {
    path /= part;
    chain.push_back(path.string());
  }
  return chain;
}

// Subfolders in an order no plain byte sort gives, next to things that are not folders.
class DirectoryListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"beta", "Gamma", "alpha", "Alpha", ".hidden"}) {
      fs::create_directory(temp_ / name);
    }
    WriteFile(temp_ / "afile.txt", "not a folder");
    fs::create_directory_symlink(temp_ / "beta", temp_ / "link-to-beta");
    fs::create_symlink(temp_ / "afile.txt", temp_ / "link-to-file");
    fs::create_symlink(temp_ / "missing", temp_ / "dangling");
    list_.resize(240, 400);
    list_.show();
  }

  // Shows `folder` as the window does: its subfolders as the chooser's question to the drive
  // lists them, or why it could not.
  void ShowFolder(const std::string& folder) {
    list_.Show(std::make_shared<const FolderList>(testing::ChooserListOf(folder)));
    shown_ = folder;
  }

  std::string Folder() const { return temp_.Path().string(); }
  std::string Sub(const std::string& name) const { return temp_ / name; }
  std::string Parent() const { return temp_.Path().parent_path().string(); }
  int RowOf(const std::string& folder) const {
    const std::vector<std::string> rows = Rows(list_);
    const auto found = std::ranges::find(rows, folder);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
  }
  // The folder selected: the one shown, or the one the user has got to.
  std::string Current() const { return list_.FolderAt(list_.SelectedRow()).toStdString(); }
  QPoint CenterOf(int row) const { return list_.visualRect(list_.model()->index(row, 0)).center(); }

  void Click(int row) { QTest::mouseClick(list_.viewport(), Qt::LeftButton, {}, CenterOf(row)); }
  // What a mouse sends for a double-click: press, release, double-click, release.
  void DoubleClick(int row) {
    Click(row);
    QTest::mouseDClick(list_.viewport(), Qt::LeftButton, {}, CenterOf(row));
    QTest::mouseRelease(list_.viewport(), Qt::LeftButton, {}, CenterOf(row));
  }

  TempFolder temp_;
  DirectoryList list_;
  std::string shown_;
};

TEST_F(DirectoryListTest, ShowsTheChainThenTheSubfoldersSorted) {
  ShowFolder(Folder());

  std::vector<std::string> expected = ChainTo(Folder());
  for (const char* name : {"Alpha", "alpha", "beta", "Gamma", "link-to-beta"}) {
    expected.push_back(Sub(name));
  }
  EXPECT_EQ(Rows(list_), expected);  // no hidden folder
  EXPECT_EQ(TextAt(list_, 0), "/");
  EXPECT_EQ(TextAt(list_, RowOf(Sub("Gamma"))), "Gamma");
}

// The shown folder is selected. Its row becomes the current item, which screen readers take for
// the focused object, only while the list has the focus.
TEST_F(DirectoryListTest, SelectsTheShownFolderAndMakesItCurrentOnlyWithTheFocus) {
  ShowFolder(Folder());
  const int own_row = static_cast<int>(ChainTo(Folder()).size()) - 1;
  EXPECT_EQ(list_.SelectedRow(), own_row);
  EXPECT_FALSE(list_.currentIndex().isValid());

  list_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list_));
  list_.setFocus();
  ASSERT_TRUE(list_.hasFocus());
  EXPECT_EQ(list_.currentIndex().row(), own_row);
  QTest::keyClick(&list_, Qt::Key_Down);  // the keys go on from the shown folder
  EXPECT_EQ(list_.currentIndex().row(), own_row + 1);
  EXPECT_EQ(list_.SelectedRow(), own_row + 1);

  list_.clearFocus();
  EXPECT_FALSE(list_.currentIndex().isValid());
  EXPECT_EQ(list_.SelectedRow(), own_row + 1);
  // Shown anew while it has the focus: the shown folder is current at once.
  list_.setFocus();
  ShowFolder(Sub("beta"));
  EXPECT_EQ(list_.FolderAt(list_.currentIndex().row()).toStdString(), Sub("beta"));
}

// Each row tells screen readers how deep it lies: the chain's folders one level each, the
// subfolders one below the shown folder.
TEST_F(DirectoryListTest, RowsAreDescribedByTheirLevel) {
  ShowFolder(Folder());
  const int chain = static_cast<int>(ChainTo(Folder()).size());
  const auto level = [this](int row) {
    return list_.model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
  };
  EXPECT_EQ(level(0), "level 1");
  EXPECT_EQ(level(chain - 1), QString("level %1").arg(chain));
  EXPECT_EQ(level(RowOf(Sub("beta"))), QString("level %1").arg(chain + 1));
}

TEST_F(DirectoryListTest, ItemsAreSixteenPixelsHigh) {
  ShowFolder(Folder());

  EXPECT_EQ(list_.visualRect(list_.model()->index(0, 0)).height(), 16);
  EXPECT_EQ(list_.visualRect(list_.model()->index(RowOf(Sub("beta")), 0)).height(), 16);
}

TEST_F(DirectoryListTest, RootItemsAreNotDoubledSeparators) {
  ShowFolder("/");

  ASSERT_GT(list_.model()->rowCount(), 1);
  EXPECT_EQ(list_.FolderAt(0), "/");
  for (int row = 1; row < list_.model()->rowCount(); ++row) {
    EXPECT_EQ(list_.FolderAt(row).toStdString(), "/" + TextAt(list_, row));
  }
}

TEST_F(DirectoryListTest, SingleClickOnlySelects) {
  ShowFolder(Folder());
  QSignalSpy activated(&list_, &DirectoryList::FolderActivated);

  Click(RowOf(Sub("beta")));

  EXPECT_EQ(activated.count(), 0);
  EXPECT_EQ(Current(), Sub("beta"));
  EXPECT_EQ(shown_, Folder());
}

TEST_F(DirectoryListTest, FollowingTheSignalMovesIntoTheFolder) {
  QObject::connect(&list_, &DirectoryList::FolderActivated, &list_,
                   [this](int row) { ShowFolder(list_.FolderAt(row).toStdString()); });
  ShowFolder(Folder());

  DoubleClick(RowOf(Sub("beta")));
  ASSERT_EQ(shown_, Sub("beta"));
  EXPECT_EQ(Rows(list_), ChainTo(Sub("beta")));

  DoubleClick(RowOf(Folder()));
  EXPECT_EQ(shown_, Folder());
}

// The window shows every view it is given: the same folder with the same listing keeps where
// the user has got to in the list; a new listing is shown anew.
TEST_F(DirectoryListTest, TheSameListShownAgainKeepsTheSelection) {
  const auto listing =
      std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  list_.Show(std::make_shared<const FolderList>(Folder(), listing));
  Click(RowOf(Sub("b")));
  list_.Show(std::make_shared<const FolderList>(Folder(), listing));
  EXPECT_EQ(list_.SelectedRow(), RowOf(Sub("b")));
  list_.Show(std::make_shared<const FolderList>(
      Folder(), std::make_shared<const std::vector<std::string>>(*listing)));
  EXPECT_EQ(list_.SelectedRow(), RowOf(Folder()));
}

enum class Gesture { kDoubleClick, kReturn, kEnter };

struct ActivationCase {
  const char* name;
  Gesture gesture;
  std::string item;  // relative to the temporary folder; ".." is its parent
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class DirectoryListActivationTest : public DirectoryListTest,
                                    public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(DirectoryListActivationTest, EmitsThatItemsFolder) {
  ShowFolder(Folder());
  const std::string& item = GetParam().item;
  const std::string target = item.empty() ? Folder() : item == ".." ? Parent() : Sub(item);
  const int row = RowOf(target);
  ASSERT_GE(row, 0);
  QSignalSpy activated(&list_, &DirectoryList::FolderActivated);

  switch (GetParam().gesture) {
    case Gesture::kDoubleClick:
      DoubleClick(row);
      break;
    case Gesture::kReturn:
      Click(row);
      QTest::keyClick(&list_, Qt::Key_Return);
      break;
    case Gesture::kEnter:
      Click(row);
      QTest::keyClick(&list_, Qt::Key_Enter, Qt::KeypadModifier);
      break;
  }

  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(list_.FolderAt(activated.at(0).at(0).toInt()).toStdString(), target);
  EXPECT_EQ(activated.at(0).at(1).toBool(), GetParam().gesture == Gesture::kDoubleClick);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DirectoryListActivationTest,
    ::testing::Values(ActivationCase{"DoubleClickSubfolder", Gesture::kDoubleClick, "Gamma"},
                      ActivationCase{"DoubleClickParent", Gesture::kDoubleClick, ".."},
                      ActivationCase{"DoubleClickOwnItem", Gesture::kDoubleClick, ""},
                      ActivationCase{"ReturnOnSubfolder", Gesture::kReturn, "alpha"},
                      ActivationCase{"ReturnOnParent", Gesture::kReturn, ".."},
                      ActivationCase{"EnterOnSubfolder", Gesture::kEnter, "Alpha"},
                      ActivationCase{"EnterOnOwnItem", Gesture::kEnter, ""}),
    [](const ::testing::TestParamInfo<ActivationCase>& info) {
      return std::string(info.param.name);
    });

struct UnlistableCase {
  const char* name;
  std::string folder;  // relative to the temporary folder
  int error;           // why it cannot be listed
};

void PrintTo(const UnlistableCase& c, std::ostream* os) { *os << c.name; }

class DirectoryListUnlistableTest : public DirectoryListTest,
                                    public ::testing::WithParamInterface<UnlistableCase> {};

// The chain, then a row that says why there is nothing below it, which opens nothing.
TEST_P(DirectoryListUnlistableTest, ShowsTheChainAndWhyNoSubfolders) {
  const std::string folder = Sub(GetParam().folder);

  ShowFolder(folder);

  std::vector<std::string> rows = ChainTo(folder);
  rows.push_back("");
  EXPECT_EQ(Rows(list_), rows);
  EXPECT_EQ(Current(), folder);
  const int why = static_cast<int>(rows.size()) - 1;
  EXPECT_EQ(TextAt(list_, why), std::string("Cannot list: ") + std::strerror(GetParam().error));
  EXPECT_TRUE(list_.model()->index(why, 0).data(Qt::DecorationRole).isNull());
  // Cut short in a narrow list, it is whole in its tooltip.
  EXPECT_EQ(list_.model()->index(why, 0).data(Qt::ToolTipRole).toString().toStdString(),
            TextAt(list_, why));
  // Whatever a double-click on it reports names no folder, so the window opens nothing there
  // (support/window_cases.h follows it through both windows).
  QSignalSpy activated(&list_, &DirectoryList::FolderActivated);
  DoubleClick(why);
  for (const QList<QVariant>& signal : activated) {
    EXPECT_EQ(list_.FolderAt(signal.at(0).toInt()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, DirectoryListUnlistableTest,
                         ::testing::Values(UnlistableCase{"Missing", "gone", ENOENT},
                                           UnlistableCase{"AFile", "afile.txt", ENOTDIR},
                                           UnlistableCase{"ThroughAFile", "afile.txt/sub", ENOTDIR},
                                           UnlistableCase{"DanglingLink", "dangling", ENOENT}),
                         [](const ::testing::TestParamInfo<UnlistableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarnwick
