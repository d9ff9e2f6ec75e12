// What the folder chooser's list shows for a folder: the chain from the root down to it, then
// its subfolders as listed (view/window_view.h gives them). Subfolder paths are made on demand:
// a list of names is all a large folder costs. A folder whose subfolders could not be listed
// shows, in their place, one row that says why; it leads nowhere.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

// The icon before a row: an open folder on the chain, a closed one below it, and none on the
// row that says why the subfolders are missing.
enum class FolderIcon { kNone, kOpen, kClosed };

class FolderList {
 public:
  // An absolute folder path and its subfolders' names in the order shown, or why they could not
  // be listed; a relative path gives an empty list.
  FolderList(const std::string& folder,
             std::shared_ptr<const std::vector<std::string>> subfolders = nullptr,
             std::string listing_error = {});

  std::size_t Size() const {
    return chain_paths_.size() + SubfolderCount() + (listing_error_.empty() ? 0 : 1);
  }
  std::size_t ChainLength() const { return chain_paths_.size(); }
  bool OnChain(std::size_t row) const { return row < ChainLength(); }
  // A folder's row, as opposed to the row that says why the subfolders are missing.
  bool IsFolderAt(std::size_t row) const { return row < ChainLength() + SubfolderCount(); }

  // The item's full path and the name it shows; empty outside the list. The row that says why
  // the subfolders are missing has no path.
  std::string PathAt(std::size_t row) const;
  std::string NameAt(std::size_t row) const;
  // What the item's tooltip shows: a folder's full path, or the whole of the row that says why
  // the subfolders are missing, which the list may cut short.
  std::string TipAt(std::size_t row) const;
  FolderIcon IconAt(std::size_t row) const {
    if (!IsFolderAt(row)) return FolderIcon::kNone;
    return OnChain(row) ? FolderIcon::kOpen : FolderIcon::kClosed;
  }
  // How far the item is indented: its depth on the chain; subfolders one below the folder.
  std::size_t DepthAt(std::size_t row) const { return OnChain(row) ? row : ChainLength(); }
  // Why the folder's subfolders could not be listed, in the system's words; empty when they were
  // (or have not been asked for yet).
  const std::string& ListingError() const { return listing_error_; }

  // The same folder with the same listing of it: a window that shows one need not show the
  // other anew.
  bool SameAs(const FolderList& other) const {
    return chain_paths_ == other.chain_paths_ && subfolders_ == other.subfolders_ &&
           listing_error_ == other.listing_error_;
  }

 private:
  std::size_t SubfolderCount() const { return subfolders_ ? subfolders_->size() : 0; }

  std::vector<std::string> chain_paths_;
  std::vector<std::string> chain_names_;
  std::string subfolder_prefix_;
  std::shared_ptr<const std::vector<std::string>> subfolders_;
  std::string listing_error_;
};

// The row a list showing `rows_in_view` rows at a time puts at its top for a folder whose own
// item is `own_row`: the whole chain from the root when it fits, else the folder among its
// neighbours.
std::size_t FirstRowInView(std::size_t own_row, std::size_t rows_in_view);

}  // namespace tarnwick
