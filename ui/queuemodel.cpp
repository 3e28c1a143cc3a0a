/*
 * Presents the queue as a three-column table and turns a drag within it into a reordering. It
 * keeps no copy of the items: reads go to the QueueController, whose signals become a model reset
 * or the refresh of one row. A drag packs row numbers into a format of its own, and the drop hands
 * them to QueueController::Move, whose ListChanged resets the model before RowsDropped tells where
 * the rows landed.
 */
#include "ui/queuemodel.h"

#include "engine/queue/queueitem.h"
#include "ui/queuecontroller.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>

#include <set>

namespace {

const QString kRowsMimeType = QStringLiteral("application/x-clipvane-queue-rows");

} // namespace

QueueModel::QueueModel(QueueController& queue, QObject* parent)
    : QAbstractTableModel(parent), queue_(queue) {
    // Additions, removals and moves are all answered with a full reset, which also clears a view's
    // selection; whoever moves rows has to select them again.
    connect(&queue_, &QueueController::ListChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&queue_, &QueueController::ItemChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

QString QueueModel::StateText(const QueueItem& item) {
    switch (item.state) {
    case QueueState::Waiting:
        return tr("대기");
    case QueueState::Running:
        return tr("변환 중 %1%").arg(item.percent);
    case QueueState::Done:
        // Rounds up to whole KB, so a small file does not read as 0: 1 byte gives 1, 1024 give 1
        // and 1025 give 2.
        return tr("완료 (%1 KB)").arg((item.sizeBytes + 1023) / 1024);
    case QueueState::Failed:
    case QueueState::Refused:
        return tr("실패: %1").arg(item.reason);
    case QueueState::Stopped:
        return tr("중지됨");
    }
    return {};
}

int QueueModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : queue_.Count();
}

int QueueModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QueueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= queue_.Count()) {
        return {};
    }
    const QueueItem& item = queue_.Item(index.row());
    const QString path = index.column() == SourceColumn ? item.job.sourcePath : item.job.outputPath;
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == StateColumn ? StateText(item) : QFileInfo(path).fileName();
    case Qt::ToolTipRole:
        return index.column() == StateColumn ? StateText(item) : QDir::toNativeSeparators(path);
    default:
        return {};
    }
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case SourceColumn:
        return tr("소스");
    case OutputColumn:
        return tr("출력");
    case StateColumn:
        return tr("상태");
    default:
        return {};
    }
}

Qt::ItemFlags QueueModel::flags(const QModelIndex& index) const {
    // Rows take no drop on themselves: a drop lands between them.
    if (!index.isValid()) {
        // The invalid index stands for the space between and below the rows, so it alone accepts
        // drops.
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList QueueModel::mimeTypes() const {
    return {kRowsMimeType};
}

QMimeData* QueueModel::mimeData(const QModelIndexList& indexes) const {
    // A selected row comes as one index per column; the set keeps each row once, ascending, so the
    // items keep their relative order.
    std::set<int> rows;
    for (const QModelIndex& index : indexes) {
        rows.insert(index.row());
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const int row : rows) {
        out << qint32(row);
    }
    auto* data = new QMimeData;
    data->setData(kRowsMimeType, bytes);
    return data;
}

bool QueueModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                              const QModelIndex& parent) {
    if (action != Qt::MoveAction || !data->hasFormat(kRowsMimeType)) {
        return false;
    }
    std::vector<int> rows;
    QDataStream in(data->data(kRowsMimeType));
    while (!in.atEnd()) {
        qint32 r = 0;
        in >> r;
        rows.push_back(r);
    }
    // Dropped between rows 1 and 2, row is 2; below the last row it is -1 with no valid parent,
    // which means the end.
    const int before = row >= 0 ? row : parent.isValid() ? parent.row() : queue_.Count();
    const int first = queue_.Move(rows, before);
    if (first >= 0) {
        emit RowsDropped(first, static_cast<int>(rows.size()));
    }
    return true;
}
