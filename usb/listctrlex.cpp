/*
 * Fills and paints a two-column table whose rows keep one fixed height. The constructor installs a
 * delegate that draws the cells in the colours held by the table; the row methods treat column 0
 * as a running number and column 1 as a name. Inserting or deleting a row leaves the numbers of
 * the rows below as they were, so RenumberIds has to follow.
 */
#include "usb/listctrlex.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

class RowDelegate final : public QStyledItemDelegate {
public:
    explicit RowDelegate(CListCtrlEx* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool highlighted = option.state & QStyle::State_Selected;
        const QRect cell = option.rect;
        // The view uses one painter for its cells, so the pen and font set here must be undone by
        // restore().
        painter->save();
        painter->fillRect(cell, highlighted ? list_->highlightBackground : list_->windowBackground);
        // Sunken edge along the bottom: the light outer line under the mid-light inner one.
        const QPalette& pal = list_->palette();
        painter->setPen(pal.color(QPalette::Midlight));
        // With cell.bottom() at 22 this line lies at 21 and the light one at 22.
        painter->drawLine(cell.left(), cell.bottom() - 1, cell.right(), cell.bottom() - 1);
        painter->setPen(pal.color(QPalette::Light));
        painter->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        painter->setPen(highlighted ? list_->highlightText : list_->windowText);
        painter->setFont(option.font);
        painter->drawText(cell.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CListCtrlEx::kRowHeight};
    }

private:
    CListCtrlEx* list_;
};

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent)
    : QTableWidget(parent), windowText(palette().color(QPalette::WindowText)),
      windowBackground(palette().color(QPalette::Base)),
      highlightText(palette().color(QPalette::HighlightedText)),
      highlightBackground(palette().color(QPalette::Highlight)) {
    setObjectName(QStringLiteral("CListCtrlEx"));
    // setItemDelegate takes no ownership; the list owns the delegate as its QObject parent.
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A header makes no section smaller than its minimum, which otherwise comes from the style and
    // could exceed the row height.
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
}

void CListCtrlEx::InsertRow(int position, const QString& id, const QString& fileName) {
    insertRow(position);
    setRowHeight(position, kRowHeight);
    // A cell can be set only in an existing row, so insertRow comes first. The table takes
    // ownership of the items.
    setItem(position, 0, new QTableWidgetItem(id));
    setItem(position, 1, new QTableWidgetItem(fileName));
}

void CListCtrlEx::DeleteRow(int row) {
    removeRow(row);
}

void CListCtrlEx::RenumberIds() {
    // Needs an item in column 0 of each row, as InsertRow puts there. When "2" is deleted from
    // "1", "2", "3", the remaining "1", "3" become "1", "2".
    for (int row = 0; row < rowCount(); ++row) {
        item(row, 0)->setText(QString::number(row + 1));
    }
}

QList<int> CListCtrlEx::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    // selectedRows() promises no order, while the dialog inserts at the first entry and deletes
    // from the last one backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString CListCtrlEx::IdText(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

QString CListCtrlEx::FileText(int row) const {
    const QTableWidgetItem* cell = item(row, 1);
    return cell ? cell->text() : QString();
}
