#pragma once

#include <QColor>
#include <QList>
#include <QTableWidget>

// The selection list of the USB writer: rows of 24 pixels with an "ID" and a "File" column,
// drawn by the control itself (highlight or window colour, a sunken edge along the bottom of each
// row, texts centred). Several rows may be selected; the selection shows without focus too.
class CListCtrlEx : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 24;

    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Adds a row at `position` (0 to RowCount()) with the ID `id` and `fileName`.
    void InsertRow(int position, const QString& id, const QString& fileName);
    void DeleteRow(int row);
    // Sets column 0 of every row to its 1-based position.
    void RenumberIds();
    // The selected rows, ascending.
    QList<int> SelectedRows() const;

    int RowCount() const { return rowCount(); }
    QString IdText(int row) const;
    QString FileText(int row) const;

    // The colours read when the control was made.
    QColor windowText;
    QColor windowBackground;
    QColor highlightText;
    QColor highlightBackground;
};
