/*
 * Shows the playback files of a folder as icon tiles whose images are built on a worker thread.
 * ShowFolder ends the previous worker, scans the names and starts BuildThumbnails, which sends
 * each finished image back as a queued call to AddTile and ends with one to FinishBuild. The
 * folder and the names are handed over as copies; the two threads share just the atomic flags and
 * the optional gate. generation_ tells the calls of the present folder from late ones.
 */
#include "usb/thumblistctrl.h"

#include "engine/base/filehelpers.h"
#include "usb/core/folderscan.h"
#include "usb/thumbtile.h"
#include "usb/tilegate.h"

#include <QKeyEvent>
#include <QPixmap>

CThumbListCtrl::CThumbListCtrl(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QListWidget::itemDoubleClicked, this, &CThumbListCtrl::addRequested);
}

void CThumbListCtrl::keyPressEvent(QKeyEvent* event) {
    // Enter adds the tile instead of reaching the dialog's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        event->accept();
        emit addRequested();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// The name is kept before the search, so that AddTile can still select a tile that arrives later.
// Call this after ShowFolder, which empties the name.
void CThumbListCtrl::SelectWhenListed(const QString& name) {
    nameToSelect_ = name;
    const QList<QListWidgetItem*> listed = findItems(name, Qt::MatchExactly);
    if (!listed.isEmpty()) {
        setCurrentItem(listed.front());
        nameToSelect_.clear();
    }
}

QStringList CThumbListCtrl::SelectedNames() const {
    QStringList names;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected()) {
            names << item(row)->text();
        }
    }
    return names;
}

CThumbListCtrl::~CThumbListCtrl() {
    StopWorker();
}

void CThumbListCtrl::SetThumbSize(int width, int height) {
    thumbWidth_ = width;
    thumbHeight_ = height;
    setIconSize(QSize(width, height));
    // Even spacing with room for the label under each icon; longer names are cut short.
    setGridSize(QSize(width + 12, height + fontMetrics().height() + 8));
    selectedPath.clear();
}

void CThumbListCtrl::ShowFolder(const QString& path) {
    StopWorker();
    // Joining the worker does not remove the calls it has already queued. With the number raised
    // from 4 to 5, a tile posted under 4 is dropped by AddTile.
    ++generation_;
    nameToSelect_.clear();
    currentFolder_ = path;
    if (!path.isEmpty() && !IsPathSeparator(path.back())) {
        currentFolder_ += u'/';
    }
    fileNames_ = ScanFolder(currentFolder_);

    // The list shows up complete when the worker ends (or partly, when it is stopped).
    setUpdatesEnabled(false);
    clear();
    keepRunning_ = true;
    workerRunning_ = true;
    workerGate_ = tileGate_;
    worker_ = std::thread(&CThumbListCtrl::BuildThumbnails, this, generation_, currentFolder_,
                          fileNames_, QSize(thumbWidth_ - 2, thumbHeight_ - 2), workerGate_);
}

void CThumbListCtrl::StopWorker() {
    if (!worker_.joinable()) {
        return;
    }
    // Cleared before the wake-up: a worker held at the gate would otherwise find the flag still
    // set and wait on, and join() would block.
    keepRunning_ = false;
    if (workerGate_ != nullptr) {
        workerGate_->WakeWorker();
    }
    worker_.join();
    workerGate_ = nullptr;
    // A worker stopped early posts no FinishBuild, so the painting that ShowFolder switched off
    // has to come back here.
    setUpdatesEnabled(true);
}

// Runs on the worker thread: reads only its own copies and the flags, makes images only, and
// posts each tile to the list's thread.
void CThumbListCtrl::BuildThumbnails(CThumbListCtrl* list, int generation, QString folder,
                                     QStringList names, QSize tile, TileGate* gate) {
    bool complete = true;
    for (const QString& name : names) {
        if (gate != nullptr) {
            gate->AwaitTurn(list->keepRunning_);
        }
        // AwaitTurn also returns on a stop, so the flag is tested again before the next thumbnail
        // is read.
        if (!list->keepRunning_.load()) {
            complete = false;
            break;
        }
        const Picture picture = LoadThumbnailOrPlaceholder(ThumbnailPathOf(folder + name));
        const QImage image = BuildThumbTile(picture, tile);
        // QPixmap belongs to the user-interface thread, so a QImage travels and AddTile converts
        // it.
        QMetaObject::invokeMethod(
            list, [list, generation, name, image] { list->AddTile(generation, name, image); },
            Qt::QueuedConnection);
    }
    if (complete) {
        QMetaObject::invokeMethod(
            list, [list, generation] { list->FinishBuild(generation); }, Qt::QueuedConnection);
    }
    list->workerRunning_ = false;
}

void CThumbListCtrl::AddTile(int generation, const QString& name, const QImage& tile) {
    if (generation != generation_) {
        return;
    }
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(tile)), name);
    addItem(item);
    if (!nameToSelect_.isEmpty() && name == nameToSelect_) {
        nameToSelect_.clear();
        setCurrentItem(item);
    }
}

void CThumbListCtrl::FinishBuild(int generation) {
    if (generation != generation_) {
        return;
    }
    setUpdatesEnabled(true);
    emit tilesBuilt();
}
