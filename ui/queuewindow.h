#pragma once

#include "engine/queue/queueitem.h"

#include <QDialog>
#include <QUrl>

#include <functional>
#include <optional>

class Prompts;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;
class QueueController;
class QueueModel;

// The Queue window: the queue's items with their states, reordered by dragging, removed,
// started and stopped (all or the selected), the failed retried, the done cleared, an output's
// folder opened; files added with Add files... or dropped on it, each with the whole picture
// and the converter window's board, as SOURCE-NAME.EXT in the queue's output folder. How many
// items run at once (1 to the cores, or auto) is chosen here and kept in the settings.
class QueueWindow final : public QDialog {
    Q_OBJECT
public:
    // The converter window's job as its fields stand, its movie format and its still format
    // (stillFormat) with no source and no output; none when a field was refused (and said).
    using BoardSource = std::function<std::optional<QueueItem>()>;
    // Opens a folder on the desktop; false when it could not.
    using FolderOpener = std::function<bool(const QUrl& folder)>;

    // `lastOutputFolder`: the converter window's, the output folder when none is kept.
    QueueWindow(QueueController& queue, Prompts& prompts, BoardSource board,
                const QString& lastOutputFolder, QWidget* parent = nullptr);
    ~QueueWindow() override;

    // The folder Add files... and a drop write in; ends with '/'. Kept in the settings.
    const QString& OutputFolder() const { return outputFolder_; }
    void SetFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }

    // Adds `sources` as Add files... does once its dialog has answered.
    void AddFiles(const QStringList& sources);

protected:
    // Ctrl+Up and Ctrl+Down in the list move the selected items by one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void MakeControls();
    void ShowState();
    std::vector<int> SelectedRows() const;
    void OnAddFiles();
    void OnChooseFolder();
    void OnOpenFolder();
    void OnRemove();
    void OnStopSelected();
    void OnAtOnceChosen();
    void MoveSelected(int step);
    void SelectRows(int first, int count);

    QueueController& queue_;
    Prompts& prompts_;
    BoardSource board_;
    FolderOpener openFolder_;
    QueueModel* model_ = nullptr;
    QTreeView* list_ = nullptr;
    QLabel* folderText_ = nullptr;
    QComboBox* atOnceBox_ = nullptr;
    QPushButton* addFilesButton_ = nullptr;
    QPushButton* folderButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QPushButton* stopAllButton_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QPushButton* clearDoneButton_ = nullptr;
    QPushButton* openFolderButton_ = nullptr;
    QString outputFolder_;
};
