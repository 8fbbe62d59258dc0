/*
 * Shows a folder as an indented list: the drive, each folder down to the current one in bold, then
 * its subfolders. ShowDirectory stores a depth with each row, and the delegate turns that depth
 * into an indent when the row is painted.
 */
#include "gui/directory_view_widget.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "gui/station_text.h"
#include "platform/drive_c.h"

namespace vantrel {
namespace {

constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    // Only the left edge moves: a row at depth 2 starts 16 pixels further right and still ends at
    // the same place.
    shifted.rect.adjust(index.data(kDepthRole).toInt() * kIndentPixels, 0, 0, 0);
    QStyledItemDelegate::paint(painter, shifted, index);
  }
};

}  // namespace

DirectoryViewWidget::DirectoryViewWidget(QWidget* parent) : QListWidget(parent) {
  // The view does not take ownership of its delegate; the parent given here deletes it.
  setItemDelegate(new IndentDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
}

void DirectoryViewWidget::ShowDirectory(const std::string& windowsPath,
                                        const std::vector<std::string>& subfolders) {
  clear();
  const QStyle* style = QApplication::style();
  const auto add = [&](const QString& text, QStyle::StandardPixmap icon, int depth, bool bold) {
    // Passing the list as parent appends the item to it and hands over its ownership.
    auto* item = new QListWidgetItem(style->standardIcon(icon), text, this);
    item->setData(kDepthRole, depth);
    if (bold) {
      QFont font = item->font();
      font.setBold(true);
      item->setFont(font);
    }
  };
  const std::vector<std::string> parts = SplitPathComponents(windowsPath);
  // The code below needs at least one part, for parts[0] and for the row to scroll to.
  if (parts.empty()) return;
  add(ShowStationText(parts[0] + "\\"), QStyle::SP_DriveHDIcon, 0, parts.size() == 1);
  for (std::size_t i = 1; i < parts.size(); ++i)
    add(ShowStationText(parts[i]), QStyle::SP_DirOpenIcon, static_cast<int>(i),
        i + 1 == parts.size());
  // With three path parts, the rows above have depths 0, 1 and 2, and the subfolders get depth 3.
  for (const std::string& subfolder : subfolders)
    add(ShowStationText(subfolder), QStyle::SP_DirClosedIcon, static_cast<int>(parts.size()),
        false);
  scrollToItem(item(static_cast<int>(parts.size()) - 1));
}

}  // namespace vantrel
