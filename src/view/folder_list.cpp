/*
 * Turns a folder path and its listing into rows: the chain from the root down to the folder, then
 * its subfolders, or one row with the reason when listing failed. The constructor fixes the
 * contents; the accessors take a row number and look first in the chain, then past it.
 */
#include "view/folder_list.h"

#include <algorithm>

#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr const char* kCannotList = "Cannot list: ";

}  // namespace

FolderList::FolderList(const std::string& folder,
                       std::shared_ptr<const std::vector<std::string>> subfolders,
                       std::string listing_error) {
  // A path that is not absolute has no root to start from and leaves the chain empty.
  if (!IsAbsolutePath(folder)) return;
  const std::size_t root_length = RootLength(folder);
  std::string path = WithTrailingSeparator(folder.substr(0, root_length));  // "/", "C:\"
  chain_paths_.push_back(path);
  chain_names_.push_back(path);
  for (std::size_t start = root_length; start < folder.size();) {
    std::size_t end = start;
    while (end < folder.size() && !IsPathSeparator(folder[end])) ++end;
    // Doubled and trailing separators make empty parts, skipped here: "/a//b/" gives "/", "/a" and
    // "/a/b".
    if (end > start) {
      path = WithTrailingSeparator(path);
      path.append(folder, start, end - start);
      chain_paths_.push_back(path);
      chain_names_.push_back(folder.substr(start, end - start));
    }
    start = end + 1;
  }
  subfolder_prefix_ = WithTrailingSeparator(chain_paths_.back());
  // Subfolders that could not be listed are none, whatever came with the reason.
  if (listing_error.empty()) {
    subfolders_ = std::move(subfolders);
  } else {
    listing_error_ = std::move(listing_error);
  }
}

std::size_t FirstRowInView(std::size_t own_row, std::size_t rows_in_view) {
  // At least one row, even for a view with no height yet. With 10 rows in view, row 9 gives 0; row
  // 12 gives 12 - 5 = 7, which puts it mid-view.
  const std::size_t rows = std::max<std::size_t>(rows_in_view, 1);
  return own_row < rows ? 0 : own_row - rows / 2;
}

std::string FolderList::PathAt(std::size_t row) const {
  if (!IsFolderAt(row)) return {};
  if (OnChain(row)) return chain_paths_[row];
  return subfolder_prefix_ + (*subfolders_)[row - ChainLength()];
}

std::string FolderList::NameAt(std::size_t row) const {
  if (row >= Size()) return {};
  if (OnChain(row)) return chain_names_[row];
  // Must precede the last line: after a failed listing subfolders_ was never filled.
  if (!IsFolderAt(row)) return kCannotList + listing_error_;
  return (*subfolders_)[row - ChainLength()];
}

std::string FolderList::TipAt(std::size_t row) const {
  return IsFolderAt(row) ? PathAt(row) : NameAt(row);
}

}  // namespace tarnwick
