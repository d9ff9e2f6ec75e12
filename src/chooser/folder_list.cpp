#include "chooser/folder_list.h"

#include <algorithm>

#include "platform/folder_listing.h"
#include "platform/path_text.h"

namespace tarnwick {

namespace {

constexpr const char* kCannotList = "Cannot list: ";

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Hidden folders hold a program's own files, not places a person copies to.
bool IsHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

}  // namespace

void SortFolderNames(std::vector<std::string>& names) {
  struct Keyed {
    std::string folded;
    std::string name;
  };
  // Case folding once per name keeps the sort itself to plain comparisons.
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) {
    std::string folded = name;
    std::ranges::transform(folded, folded.begin(), FoldCase);
    keyed.push_back({std::move(folded), std::move(name)});
  }
  std::ranges::sort(keyed, [](const Keyed& a, const Keyed& b) {
    const int by_folded = a.folded.compare(b.folded);
    return by_folded != 0 ? by_folded < 0 : a.name < b.name;
  });
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].name);
}

FolderList::FolderList(const std::string& folder) {
  if (!IsAbsolutePath(folder)) return;
  const std::size_t root_length = RootLength(folder);
  std::string path = WithTrailingSeparator(folder.substr(0, root_length));  // "/", "C:\"
  chain_paths_.push_back(path);
  chain_names_.push_back(path);
  for (std::size_t start = root_length; start < folder.size();) {
    std::size_t end = start;
    while (end < folder.size() && !IsPathSeparator(folder[end])) ++end;
    if (end > start) {
      path = WithTrailingSeparator(path);
      path.append(folder, start, end - start);
      chain_paths_.push_back(path);
      chain_names_.push_back(folder.substr(start, end - start));
    }
    start = end + 1;
  }
  subfolder_prefix_ = WithTrailingSeparator(chain_paths_.back());
  auto listed = ListSubfolders(chain_paths_.back(), &listing_error_);
  if (!listed) return;
  subfolders_ = std::move(*listed);
  std::erase_if(subfolders_, IsHidden);
  SortFolderNames(subfolders_);
}

std::size_t FirstRowInView(std::size_t own_row, std::size_t rows_in_view) {
  const std::size_t rows = std::max<std::size_t>(rows_in_view, 1);
  return own_row < rows ? 0 : own_row - rows / 2;
}

std::string FolderList::PathAt(std::size_t row) const {
  if (!IsFolderAt(row)) return {};
  if (OnChain(row)) return chain_paths_[row];
  return subfolder_prefix_ + subfolders_[row - ChainLength()];
}

std::string FolderList::NameAt(std::size_t row) const {
  if (row >= Size()) return {};
  if (OnChain(row)) return chain_names_[row];
  if (!IsFolderAt(row)) return kCannotList + listing_error_;
  return subfolders_[row - ChainLength()];
}

}  // namespace tarnwick
