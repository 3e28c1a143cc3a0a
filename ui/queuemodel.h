#pragma once

#include <QAbstractTableModel>

class QueueController;
struct QueueItem;

// The queue's items as rows (source, output, state) for the Queue window; rows are dragged
// within the list to reorder them.
class QueueModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { SourceColumn, OutputColumn, StateColumn, ColumnCount };

    explicit QueueModel(QueueController& queue, QObject* parent = nullptr);

    // "Waiting", "Converting 40 %", "Done (12 KB)", "Failed: <cause>", "Stopped".
    static QString StateText(const QueueItem& item);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // A drop of this list's own rows moves them before the row dropped on (the end below the
    // last); the controller moves them, so the view removes nothing after it.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // Rows were dropped: they stand at `first` onward now.
    void RowsDropped(int first, int count);

private:
    QueueController& queue_;
};
