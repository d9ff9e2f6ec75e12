// What the folder chooser's list shows for a folder: the chain from the root down to it, then
// its subfolders as listed (view/window_view.h gives them). Subfolder paths are made on demand:
// a list of names is all a large folder costs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tarnwick {

class FolderList {
 public:
  // An absolute folder path and its subfolders' names in the order shown; a relative path
  // gives an empty list.
  FolderList(const std::string& folder,
             std::shared_ptr<const std::vector<std::string>> subfolders = nullptr);

  std::size_t Size() const { return chain_paths_.size() + SubfolderCount(); }
  std::size_t ChainLength() const { return chain_paths_.size(); }
  bool OnChain(std::size_t row) const { return row < ChainLength(); }

  // The item's full path and the name it shows; empty outside the list.
  std::string PathAt(std::size_t row) const;
  std::string NameAt(std::size_t row) const;
  // How far the item is indented: its depth on the chain; subfolders one below the folder.
  std::size_t DepthAt(std::size_t row) const { return OnChain(row) ? row : ChainLength(); }

  // The same folder with the same listing of it: a window that shows one need not show the
  // other anew.
  bool SameAs(const FolderList& other) const {
    return chain_paths_ == other.chain_paths_ && subfolders_ == other.subfolders_;
  }

 private:
  std::size_t SubfolderCount() const { return subfolders_ ? subfolders_->size() : 0; }

  std::vector<std::string> chain_paths_;
  std::vector<std::string> chain_names_;
  std::string subfolder_prefix_;
  std::shared_ptr<const std::vector<std::string>> subfolders_;
};

// The row a list showing `rows_in_view` rows at a time puts at its top for a folder whose own
// item is `own_row`: the whole chain from the root when it fits, else the folder among its
// neighbours.
std::size_t FirstRowInView(std::size_t own_row, std::size_t rows_in_view);

}  // namespace tarnwick
