#include "chooser/folder_questions.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "platform/folder_listing.h"
#include "platform/path_kind.h"

namespace tarnwick {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Hidden folders hold a program's own files, not places a person copies to.
bool IsHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

FolderAnswer Visit(const std::string& folder) {
  FolderAnswer answer;
  answer.folder = folder;
  Result<std::vector<std::string>> names = ListSubfolders(folder);
  if (!names) {
    (KindOfPath(folder) == PathKind::kFolder ? answer.listing_error : answer.error) = names.Error();
    return answer;
  }
  std::erase_if(*names, IsHidden);
  SortFolderNames(*names);
  answer.subfolders = std::move(*names);
  return answer;
}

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

FolderAnswer AnswerOf(const FolderQuestion& question) {
  try {
    switch (question.purpose) {
      case FolderQuestion::Purpose::kList:
      case FolderQuestion::Purpose::kOpen:
        return Visit(question.folder);
      case FolderQuestion::Purpose::kDrive:
        // A folder removed since the last visit would make the drive unreachable.
        return Visit(KindOfPath(question.folder) == PathKind::kFolder ? question.folder
                                                                      : question.root);
      case FolderQuestion::Purpose::kLabel: {
        FolderAnswer answer;
        answer.folder = question.folder;
        if (question.ask_label != nullptr) answer.label = question.ask_label(question.folder);
        return answer;
      }
    }
  } catch (const std::exception& error) {
    return {.folder = question.folder, .error = SystemError::Because(error.what())};
  } catch (...) {
    return {.folder = question.folder, .error = SystemError::Because("Unexpected error")};
  }
  return {};
}

FolderListing ListingOf(std::string folder, const FolderAnswer& answer) {
  const std::optional<SystemError>& why = answer.error ? answer.error : answer.listing_error;
  if (why) return {std::move(folder), nullptr, why};
  return {std::move(folder), std::make_shared<const std::vector<std::string>>(answer.subfolders)};
}

SystemError NoAnswerError(std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
  return SystemError::Because("its drive did not answer within " + std::to_string(seconds) +
                              (seconds == 1 ? " second" : " seconds"));
}

}  // namespace tarnwick
