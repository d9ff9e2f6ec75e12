#include "ui/directory_list.h"

namespace tarnwick {

DirectoryList::DirectoryList(QWidget* parent) : QListView(parent) {}

void DirectoryList::ShowFolder(const QString& folder) { shown_folder_ = folder; }

QString DirectoryList::FolderAt(int) const { return shown_folder_; }

}  // namespace tarnwick
