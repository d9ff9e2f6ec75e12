#include "ui/directory_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QAbstractListModel>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>
#include <vector>

namespace tarnwick {
namespace {

constexpr int kItemHeight = 16;
constexpr int kIconSize = 14;
constexpr int kIndentPerLevel = 6;
constexpr int kDepthRole = Qt::UserRole;

// The subfolders of `folder`, unsorted; none when it cannot be read. Folders with a hundred
// thousand entries must stay quick, so the entry type comes from readdir and only links and
// file systems that do not report a type cost a stat.
QStringList ListSubfolders(const QString& folder) {
  QStringList names;
  DIR* dir = ::opendir(QFile::encodeName(folder).constData());
  if (dir == nullptr) return names;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool is_folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info;
      is_folder = ::fstatat(dir_fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (is_folder) names.push_back(QFile::decodeName(name));
  }
  ::closedir(dir);
  return names;
}

// Ignoring letter case first, then by letter case so that the order never depends on the
// order the file system handed the names out. Case folding once per name keeps the sort
// itself to plain comparisons.
void SortFolderNames(QStringList& names) {
  struct Keyed {
    QString folded;
    QString name;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(names.size());
  for (QString& name : names) keyed.push_back({name.toCaseFolded(), std::move(name)});
  // One three-way comparison per key: the operators would compare twice.
  std::ranges::sort(keyed, [](const Keyed& a, const Keyed& b) {
    const int by_folded = QStringView(a.folded).compare(QStringView(b.folded));
    if (by_folded != 0) return by_folded < 0;
    return QStringView(a.name).compare(QStringView(b.name)) < 0;
  });
  for (qsizetype i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].name);
}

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
    return {QStyledItemDelegate::sizeHint(option, index).width() + Indent(index), kItemHeight};
  }

 private:
  static int Indent(const QModelIndex& index) {
    return kIndentPerLevel * index.data(kDepthRole).toInt();
  }
};

}  // namespace

// The chain from the root down to the shown folder, then the shown folder's subfolders.
// Subfolder paths are made on demand: a list of names is all a large folder costs.
class FolderListModel : public QAbstractListModel {
 public:
  FolderListModel(QIcon open_icon, QIcon closed_icon, QObject* parent)
      : QAbstractListModel(parent),
        open_icon_(std::move(open_icon)),
        closed_icon_(std::move(closed_icon)) {}

  void Show(const QString& folder, QStringList subfolders) {
    beginResetModel();
    chain_paths_.clear();
    chain_names_.clear();
    if (folder.startsWith('/')) {
      chain_paths_.push_back("/");
      chain_names_.push_back("/");
      QString path;
      for (const QString& part : folder.split('/', Qt::SkipEmptyParts)) {
        path += '/' + part;
        chain_paths_.push_back(path);
        chain_names_.push_back(part);
      }
    }
    subfolder_prefix_ = chain_paths_.isEmpty() ? QString() : chain_paths_.back();
    if (!subfolder_prefix_.endsWith('/')) subfolder_prefix_ += '/';
    subfolders_ = chain_paths_.isEmpty() ? QStringList() : std::move(subfolders);
    endResetModel();
  }

  int ChainLength() const { return static_cast<int>(chain_paths_.size()); }

  QString PathAt(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    if (row < ChainLength()) return chain_paths_[row];
    return subfolder_prefix_ + subfolders_[row - ChainLength()];
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(chain_paths_.size() + subfolders_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const int row = index.row();
    if (!index.isValid() || row >= rowCount()) return {};
    const bool in_chain = row < ChainLength();
    switch (role) {
      case Qt::DisplayRole:
        return in_chain ? chain_names_[row] : subfolders_[row - ChainLength()];
      case Qt::DecorationRole:
        return in_chain ? open_icon_ : closed_icon_;
      case Qt::ToolTipRole:
        return PathAt(row);
      case kDepthRole:
        return in_chain ? row : ChainLength();
      default:
        return {};
    }
  }

 private:
  QIcon open_icon_;
  QIcon closed_icon_;
  QStringList chain_paths_;
  QStringList chain_names_;
  QString subfolder_prefix_;
  QStringList subfolders_;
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

void DirectoryList::ShowFolder(const QString& folder) {
  shown_folder_ = folder;
  model_->Show(folder, [&folder] {
    QStringList names = ListSubfolders(folder);
    SortFolderNames(names);
    return names;
  }());
  if (model_->ChainLength() == 0) return;
  const QModelIndex own_item = model_->index(model_->ChainLength() - 1);
  selectionModel()->setCurrentIndex(own_item, QItemSelectionModel::ClearAndSelect);
  // The whole chain from the root when it fits, else the shown folder among its neighbours.
  scrollToTop();
  if (!viewport()->rect().contains(visualRect(own_item))) {
    scrollTo(own_item, QAbstractItemView::PositionAtCenter);
  }
}

QString DirectoryList::FolderAt(int row) const { return model_->PathAt(row); }

void DirectoryList::mouseDoubleClickEvent(QMouseEvent* event) {
  // Decided here rather than through the activated signal, which some styles also send on a
  // single click.
  const QModelIndex index = indexAt(event->position().toPoint());
  const QString folder = index.isValid() ? FolderAt(index.row()) : QString();
  QListView::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton && !folder.isEmpty()) emit FolderActivated(folder, true);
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
  if (current.isValid()) emit FolderActivated(FolderAt(current.row()), false);
}

}  // namespace tarnwick
