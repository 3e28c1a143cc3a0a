#pragma once

#include "engine/base/jobrunner.h"
#include "usb/core/usbitem.h"
#include "usb/core/usboutcome.h"
#include "usb/core/usbwrite.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class CFolderTreeCtrl;
class CListCtrlEx;
class CThumbListCtrl;
class CThumbStatic;
class FolderShell;
class Prompts;
class QLabel;
class QPushButton;
class StickSync;
class WriteProgressBar;

// What the USB writer keeps while the program runs: the selection, and the file converted last,
// at which the writer opens.
struct UsbWriterSession {
    UsbSelection selection;
    QString lastConverted;
};

// What the USB writer uses of its surroundings; the tests replace each part.
struct UsbWriterServices {
    Prompts* prompts = nullptr;         // message boxes; required
    const FolderShell* shell = nullptr; // the folder tree's shell; nullptr: the system's
    // Asks for the drive to write to; empty when cancelled or none was chosen. Empty function:
    // the drive picker over `listDrives`, with "Write to a folder…" through `prompts`.
    std::function<QString()> pickDrive;
    // The removable FAT32 drives' roots; empty function: the system's. A target that is none of
    // them (and that the disk service cannot eject) is a plain folder.
    std::function<QStringList()> listDrives;
    // Opens the board view, owned by `owner`, on a listed file; nullptr: no Board view button.
    std::function<void(QWidget* owner, const QString& filePath)> openBoardView;
    // Kept across openings; nullptr: the dialog's own, empty at every opening.
    UsbWriterSession* session = nullptr;
    // Safe removal of the drive written to. Empty functions: the system's disk service.
    std::function<bool(const QString& root)> canEject;
    std::function<UsbOutcome(const QString& root)> eject;
    // The stick's flushes and name changes during a write; nullptr: the system's.
    StickSync* sync = nullptr;
};

// The USB writer: a folder tree, the folder's movie playback files with thumbnails, a large
// preview of the file touched last, the selection of up to ten files with their total size, and
// the two write commands. It opens at the file converted last, with its tile selected, or else at
// the folder of the last run. Closing it stops the thumbnail worker first.
//
// A write runs on a job runner's worker thread while the dialog stays responsive: a bar shows
// the bytes and files, the file being copied or verified and the finishing stage, and Cancel (or
// closing the dialog) stops the write until its commit point, after which it finishes. The
// controls that would change the selection or start another write wait meanwhile.
class CUsbWriterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUsbWriterDlg(const UsbWriterServices& services, QWidget* parent = nullptr);
    ~CUsbWriterDlg() override;

    const UsbSelection& Selection() const { return *selection_; }
    qint64 TotalSelectionSize() const;
    // The size label's figure for the selection ("0KB", "1KB", "12KB", "1.51MB").
    QString FormatTotalSize() const;
    const QString& LastFolder() const { return lastFolder_; }

    // Message boxes without an owner window, captioned with the program's name.
    void ShowInfoMessage(const QString& text);
    void ShowErrorMessage(const QString& text);

    void done(int result) override;

    // From a write's start until its result has been shown.
    bool IsWriting() const { return writeJob_ != 0; }

signals:
    // A write's result has been shown (and, when asked for, the drive ejected).
    void writeFinished();

private:
    void OnFolderChosen();
    void OnFileTouched(int index);
    void OnBoardView(); // the board view on the file touched last
    void OnAddSelected();
    void OnDeleteSelected();
    void OnWriteUsbNand();
    void OnWriteUsbPlay();
    // Asks for the drive and starts the write of the selection in the NAND or PLAY layout.
    void WriteToDrive(bool nand);
    void OnWriteProgress(const UsbWriteProgress& progress);
    void OnWriteFinished(JobId id);
    void OnCancelWrite();
    // Reports a write; the success box offers Eject when the drive belongs to the disk service,
    // and says the files were written to the folder when the target is no removable drive.
    void ShowWriteResult(const UsbWriteResult& written, const QString& drive, bool nand);
    void SetWriting(bool writing);
    void ShowSelectionRows();
    void ShowSize();
    QString PickDrive();

    UsbWriterServices services_;
    std::unique_ptr<FolderShell> ownShell_;
    QString lastFolder_;
    UsbWriterSession ownSession_;
    UsbSelection* selection_;
    QString sizeText_;

    CFolderTreeCtrl* tree_;
    CThumbListCtrl* fileList_;
    CThumbStatic* preview_;
    CListCtrlEx* selectionList_;
    QLabel* sizeLabel_;
    WriteProgressBar* writeBar_;
    QPushButton* cancelButton_;
    QList<QWidget*> idleOnly_; // enabled only while no write runs

    JobId writeJob_ = 0;
    std::shared_ptr<UsbWriteResult> writeResult_; // filled by the job before its Finished
    QString writeDrive_;
    bool writeNand_ = false;
    bool closeAfterWrite_ = false;
    int closeResult_ = 0;
    // Last, so that it stops and waits for a write before anything the write reports to goes.
    std::unique_ptr<JobRunner> runner_;
};

// Opens the USB writer modally over `parent` with the system's folders and drives, keeping its
// selection in `session`; `openBoardView` as in UsbWriterServices.
void RunUsbWriter(QWidget* parent, Prompts& prompts, UsbWriterSession& session,
                  std::function<void(QWidget* owner, const QString& filePath)> openBoardView = {});
