// The folder chooser's list: the chain from the root down to the shown folder, then that
// folder's subfolders, sorted. Double-click or Enter on an item asks to move there.
#pragma once

#include <QListView>
#include <QString>

namespace tarnwick {

class FolderListModel;

class DirectoryList : public QListView {
  Q_OBJECT

 public:
  explicit DirectoryList(QWidget* parent = nullptr);

  // Shows `folder` (an absolute path without trailing separator, "/" for the root).
  void ShowFolder(const QString& folder);
  QString ShownFolder() const { return shown_folder_; }

  // The full path of the item at `row`; empty outside the list.
  QString FolderAt(int row) const;

 signals:
  // Double-click or Enter on an item; `folder` is that item's full path. The window runs its
  // own double-click handler first, so it needs to know which it was.
  void FolderActivated(const QString& folder, bool by_double_click);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FolderListModel* model_;
  QString shown_folder_;
};

}  // namespace tarnwick
