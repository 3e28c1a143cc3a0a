#pragma once

#include <QImage>
#include <QListWidget>
#include <QStringList>

#include <atomic>
#include <thread>

class TileGate;

// The file list of the USB writer: the movie playback files of one folder as icons, each a
// thumbnail tile made from the .bmp beside the file. The names are found at once; the tiles are
// built on a worker thread that makes images only and hands each one to the list on the
// user-interface thread. A new folder stops the previous worker first, and a tile of an old
// folder never reaches the list of a new one.
class CThumbListCtrl : public QListWidget {
    Q_OBJECT
public:
    explicit CThumbListCtrl(QWidget* parent = nullptr);
    ~CThumbListCtrl() override;

    // The size of an icon entry; tiles are 2 pixels smaller each way. Empties the selected path.
    void SetThumbSize(int width, int height);
    // Lists `path` (a separator is added unless it is empty or has one) and starts building its
    // tiles.
    void ShowFolder(const QString& path);
    // Asks a running worker to stop after its current tile and returns once it has ended.
    void StopWorker();
    // Makes the tile of `name` current and selected when it is listed; a new folder forgets it.
    void SelectWhenListed(const QString& name);
    // The names of the selected tiles, in list order.
    QStringList SelectedNames() const;

    const QString& CurrentFolder() const { return currentFolder_; }
    const QStringList& FileNames() const { return fileNames_; }
    bool IsWorkerRunning() const { return workerRunning_.load(); }
    // The workers started from now on wait at `gate` before each tile (none: nullptr). The gate
    // must outlive them.
    void SetTileGate(TileGate* gate) { tileGate_ = gate; }

    // The file last touched in the list; written by the dialog.
    QString selectedPath;

signals:
    // The worker of the folder shown now has built its last tile and the list shows them all.
    void tilesBuilt();
    // Double-click or Enter on a tile.
    void addRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static void BuildThumbnails(CThumbListCtrl* list, int generation, QString folder,
                                QStringList names, QSize tile, TileGate* gate);
    void AddTile(int generation, const QString& name, const QImage& tile);
    void FinishBuild(int generation);

    int thumbWidth_ = 80;
    int thumbHeight_ = 80;
    QString currentFolder_;
    QStringList fileNames_;
    QString nameToSelect_;
    int generation_ = 0; // UI thread only: which ShowFolder the arriving tiles must belong to
    std::atomic<bool> keepRunning_{false};
    std::atomic<bool> workerRunning_{false};
    std::thread worker_;
    TileGate* tileGate_ = nullptr;   // for the next worker
    TileGate* workerGate_ = nullptr; // the running worker's
};
