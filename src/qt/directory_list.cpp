#include "qt/directory_list.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "view/window_layout.h"
#include "view/window_view.h"

namespace tarnwick {
namespace {

constexpr int kIconSize = 14;
constexpr int kDepthRole = Qt::UserRole;

// Indents each item by its depth so the chain reads like a tree.
class IndentingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + Indent(index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + Indent(index),
            layout::kDirItemHeight};
  }

 private:
  static int Indent(const QModelIndex& index) {
    return layout::kDirIndentPerLevel * index.data(kDepthRole).toInt();
  }
};

}  // namespace

// The logic's folder list as Qt's views want it.
class FolderListModel : public QAbstractListModel {
 public:
  FolderListModel(QIcon open_icon, QIcon closed_icon, QObject* parent)
      : QAbstractListModel(parent),
        open_icon_(std::move(open_icon)),
        closed_icon_(std::move(closed_icon)) {}

  // False when it shows `list` already.
  bool Show(std::shared_ptr<const FolderList> list) {
    if (list_ != nullptr && list != nullptr && list_->SameAs(*list)) return false;
    beginResetModel();
    list_ = list != nullptr ? std::move(list) : std::make_shared<const FolderList>(std::string());
    endResetModel();
    return true;
  }

  int ChainLength() const { return static_cast<int>(list_->ChainLength()); }

  QString PathAt(int row) const {
    return row < 0 ? QString()
                   : QString::fromStdString(list_->PathAt(static_cast<std::size_t>(row)));
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(list_->Size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(list_->NameAt(row));
      case Qt::DecorationRole:
        switch (list_->IconAt(row)) {
          case FolderIcon::kOpen:
            return open_icon_;
          case FolderIcon::kClosed:
            return closed_icon_;
          case FolderIcon::kNone:
            return {};
        }
        return {};
      case Qt::ToolTipRole:
        return QString::fromStdString(list_->TipAt(row));
      case Qt::AccessibleDescriptionRole:
        return QString::fromStdString(FolderRowDescription(*list_, row));
      case kDepthRole:
        return static_cast<int>(list_->DepthAt(row));
      default:
        return {};
    }
  }

 private:
  QIcon open_icon_;
  QIcon closed_icon_;
  std::shared_ptr<const FolderList> list_ = std::make_shared<const FolderList>(std::string());
};

DirectoryList::DirectoryList(QWidget* parent)
    : QListView(parent),
      model_(new FolderListModel(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                 style()->standardIcon(QStyle::SP_DirIcon), this)) {
  setModel(model_);
  setItemDelegate(new IndentingDelegate(this));
  setUniformItemSizes(true);
  setIconSize(QSize(kIconSize, kIconSize));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void DirectoryList::Show(std::shared_ptr<const FolderList> list) {
  if (!model_->Show(std::move(list)) || model_->ChainLength() == 0) return;
  const QModelIndex own_item = model_->index(model_->ChainLength() - 1);
  selectionModel()->select(own_item, QItemSelectionModel::ClearAndSelect);
  selectionModel()->setCurrentIndex(hasFocus() ? own_item : QModelIndex(),
                                    QItemSelectionModel::NoUpdate);
  const std::size_t first =
      FirstRowInView(static_cast<std::size_t>(own_item.row()),
                     static_cast<std::size_t>(viewport()->height() / layout::kDirItemHeight));
  scrollToTop();
  if (first > 0) {
    scrollTo(model_->index(static_cast<int>(first)), QAbstractItemView::PositionAtTop);
  }
}

QString DirectoryList::FolderAt(int row) const { return model_->PathAt(row); }

int DirectoryList::SelectedRow() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void DirectoryList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Decided here rather than through the activated signal, which some styles also send on a
  // single click.
  const QModelIndex index = indexAt(event->position().toPoint());
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && index.isValid()) emit FolderActivated(index.row(), true);
}

void DirectoryList::focusInEvent(QFocusEvent* event) {
  // The keys go on from the folder shown, which is selected.
  if (!currentIndex().isValid() && SelectedRow() >= 0) {
    selectionModel()->setCurrentIndex(model_->index(SelectedRow()), QItemSelectionModel::NoUpdate);
  }
  QListView::focusInEvent(event);
}

void DirectoryList::focusOutEvent(QFocusEvent* event) {
  QListView::focusOutEvent(event);
  // A window that loses the focus to another keeps it here in its own eyes: only a control of
  // its own taking it takes the current item away.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void DirectoryList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // QListView tells screen readers of a new current item as a focus change even while another
  // control has the focus; only the list's own focus makes it one.
  if (hasFocus()) {
    QListView::currentChanged(current, previous);
  } else {
    QAbstractItemView::currentChanged(current, previous);
  }
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!enter || !plain) {
    QListView::keyPressEvent(event);
    return;
  }
  // Taken here so it does not also reach a default button of the window.
  event->accept();
  const QModelIndex current = currentIndex();
  if (current.isValid()) emit FolderActivated(current.row(), false);
}

}  // namespace tarnwick
