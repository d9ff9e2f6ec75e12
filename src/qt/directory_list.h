// The folder chooser's list as a Qt list view: it shows the view's folder list (the chain from
// the root down to the chooser folder, then that folder's subfolders), and reports a double-click
// or Enter on a row.
#pragma once

#include <QListView>
#include <QString>
#include <memory>

#include "view/folder_list.h"

namespace tarnwick {

class FolderListModel;

class DirectoryList : public QListView {
  Q_OBJECT

 public:
  explicit DirectoryList(QWidget* parent = nullptr);

  // Shows `list`, unless it shows the same already; the chooser folder's own row is selected.
  void Show(std::shared_ptr<const FolderList> list);
  // The full path of the item at `row`; empty outside the list.
  QString FolderAt(int row) const;
  // The selected row; -1 for none.
  int SelectedRow() const;

 signals:
  // Double-click or Enter on a row. The window runs its own double-click handler first, so it
  // needs to know which it was.
  void FolderActivated(int row, bool by_double_click);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The list has a current item only while it has the focus: screen readers take a current item
  // for the focused object, and announce it as such when it changes.
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  FolderListModel* model_;
};

}  // namespace tarnwick
