// What the folder chooser's list shows for a folder: the chain from the root down to it, then
// its subfolders, sorted, without hidden ones (names beginning with "."); a hidden folder on the
// chain is shown, since the chooser stands in it. Subfolder paths are made on demand: a list of
// names is all a large folder costs. A folder whose subfolders cannot be listed shows, in their
// place, one row that says why; it leads nowhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwick {

class FolderList {
 public:
  // An absolute folder path; a relative one gives an empty list.
  explicit FolderList(const std::string& folder);

  std::size_t Size() const {
    return chain_paths_.size() + subfolders_.size() + (listing_error_.empty() ? 0 : 1);
  }
  std::size_t ChainLength() const { return chain_paths_.size(); }
  bool OnChain(std::size_t row) const { return row < ChainLength(); }
  // A folder's row, as opposed to the row that says why the subfolders are missing.
  bool IsFolderAt(std::size_t row) const { return row < ChainLength() + subfolders_.size(); }

  // The item's full path and the name it shows; empty outside the list. The row that says why
  // the subfolders are missing has no path.
  std::string PathAt(std::size_t row) const;
  std::string NameAt(std::size_t row) const;
  // How far the item is indented: its depth on the chain; subfolders one below the folder.
  std::size_t DepthAt(std::size_t row) const { return OnChain(row) ? row : ChainLength(); }
  // Why the folder's subfolders could not be listed, in the system's words; empty when they were.
  const std::string& ListingError() const { return listing_error_; }

 private:
  std::vector<std::string> chain_paths_;
  std::vector<std::string> chain_names_;
  std::string subfolder_prefix_;
  std::vector<std::string> subfolders_;
  std::string listing_error_;
};

// The row a list showing `rows_in_view` rows at a time puts at its top for a folder whose own
// item is `own_row`: the whole chain from the root when it fits, else the folder among its
// neighbours.
std::size_t FirstRowInView(std::size_t own_row, std::size_t rows_in_view);

// Ignoring letter case first, then by letter case, so that the order never depends on the
// order the file system handed the names out.
void SortFolderNames(std::vector<std::string>& names);

}  // namespace tarnwick
