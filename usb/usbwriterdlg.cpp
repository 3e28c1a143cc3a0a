/*
 * Runs the dialog that gathers playback files into an ordered selection and writes them to a USB
 * drive or a folder. A folder chosen in the tree fills the file list, a touched tile fills the
 * preview, and adding or deleting changes selection_ and the rows of selectionList_ in step, so
 * that a row number is also an index into selection_. WriteToDrive gives a copy of the selection
 * to a background job, whose reports come back as posted calls until OnWriteFinished shows the
 * result. A non-zero writeJob_ marks a running write: it bars changes to the selection and a
 * second write, and it delays closing.
 */
#include "usb/usbwriterdlg.h"

#include "engine/base/filehelpers.h"
#include "texts/dialogsettings.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "texts/boardcodepage.h"
#include "usb/core/removabledrives.h"
#include "usb/core/stickeject.h"
#include "usb/core/stickio.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"
#include "usb/driveselectdlg.h"
#include "usb/foldershell.h"
#include "usb/foldertreectrl.h"
#include "usb/listctrlex.h"
#include "usb/thumblistctrl.h"
#include "usb/thumbstatic.h"
#include "usb/thumbtile.h"
#include "usb/writeprogressbar.h"
#include "widgets/dialogfont.h"
#include "widgets/dialogunits.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr char kLastFolderKey[] = "GLBSET/LPATH";

QString ReadLastFolder() {
    return OpenClipvaneSettings()->value(kLastFolderKey, DefaultSettingsFolder()).toString();
}

void StoreLastFolder(const QString& folder) {
    OpenClipvaneSettings()->setValue(kLastFolderKey, folder);
}

// The wait cursor while the user-interface thread is busy.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to a scope covers early exits, and a copy would restore twice.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Hands a write's reports to the dialog on the runner's thread and asks the job's stop.
class PostingWatch final : public UsbWriteWatch {
public:
    PostingWatch(JobContext& job, std::function<void(const UsbWriteProgress&)> show)
        : job_(job), show_(std::move(show)) {}
    void Report(const UsbWriteProgress& progress) override {
        // Both values are captured by copy because the posted call can run after Report has
        // returned, and even after the watch, a local of the job, is gone.
        job_.Post([show = show_, progress] { show(progress); });
    }
    bool StopRequested() override { return job_.Stop().StopRequested(); }

private:
    JobContext& job_;
    std::function<void(const UsbWriteProgress&)> show_;
};

QPushButton* MakeButton(QWidget* parent, const QString& text, const char* name, QRect rect) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(rect);
    // The button can be reached with Tab, but a mouse click on it does not move the keyboard
    // focus.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// With a session, selection_ points into it, so additions and deletions outlive the dialog;
// without one the dialog's own session takes its place. The order of the steps matters: the
// signals are connected and the thumbnail size is set before the tree is opened, because selecting
// a folder there already runs OnFolderChosen and starts the first thumbnails.
CUsbWriterDlg::CUsbWriterDlg(const UsbWriterServices& services, QWidget* parent)
    : QDialog(parent), services_(services),
      selection_(services.session ? &services.session->selection : &ownSession_.selection) {
    if (!services_.shell) {
        ownShell_ = std::make_unique<SystemFolderShell>();
        services_.shell = ownShell_.get();
    }
    setWindowTitle(QStringLiteral("CLIPDECK"));
    const DialogTemplate layout(this, UsbDialogFont(), 487, 335);

    // 1. The controls, placed as in the template.
    QPushButton* ok = MakeButton(this, tr("확인"), "okButton", layout.Rect(430, 314, 50, 14));
    ok->setDefault(true);
    tree_ = new CFolderTreeCtrl(*services_.shell, this);
    tree_->setObjectName(QStringLiteral("folderTree"));
    tree_->setGeometry(layout.Rect(7, 7, 136, 321));
    fileList_ = new CThumbListCtrl(this);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setGeometry(layout.Rect(146, 7, 334, 82));
    preview_ = new CThumbStatic(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setGeometry(layout.Rect(145, 93, 199, 198));
    QPushButton* nand =
        MakeButton(this, tr("USB NAND 쓰기"), "nandButton", layout.Rect(418, 294, 62, 17));
    selectionList_ = new CListCtrlEx(this);
    selectionList_->setObjectName(QStringLiteral("selectionList"));
    selectionList_->setGeometry(layout.Rect(374, 108, 106, 183));
    QPushButton* add =
        MakeButton(this, QStringLiteral(">>"), "addButton", layout.Rect(349, 165, 21, 23));
    QPushButton* remove =
        MakeButton(this, tr("삭제"), "deleteButton", layout.Rect(351, 270, 21, 16));
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    sizeLabel_->setGeometry(layout.Rect(375, 93, 103, 13));
    QPushButton* play =
        MakeButton(this, tr("USB PLAY 쓰기"), "playButton", layout.Rect(358, 294, 55, 17));
    QPushButton* boardView =
        MakeButton(this, tr("보드 보기"), "boardViewButton", layout.Rect(145, 294, 60, 17));
    writeBar_ = new WriteProgressBar(this);
    writeBar_->setObjectName(QStringLiteral("writeProgress"));
    writeBar_->setGeometry(layout.Rect(145, 314, 222, 14));
    writeBar_->hide();
    cancelButton_ = MakeButton(this, tr("취소"), "cancelButton", layout.Rect(372, 314, 53, 14));
    cancelButton_->hide();
    // SetWriting disables these during a write. The tree and the file list are not among them, so
    // browsing goes on meanwhile.
    idleOnly_ = {ok, nand, play, add, remove, selectionList_};
    runner_ = std::make_unique<JobRunner>();
    boardView->setAccessibleName(boardView->text());
    boardView->setVisible(static_cast<bool>(services_.openBoardView));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(add, &QPushButton::clicked, this, &CUsbWriterDlg::OnAddSelected);
    connect(remove, &QPushButton::clicked, this, &CUsbWriterDlg::OnDeleteSelected);
    connect(nand, &QPushButton::clicked, this, &CUsbWriterDlg::OnWriteUsbNand);
    connect(play, &QPushButton::clicked, this, &CUsbWriterDlg::OnWriteUsbPlay);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CUsbWriterDlg::OnFolderChosen);
    connect(fileList_, &QListWidget::currentRowChanged, this, &CUsbWriterDlg::OnFileTouched);
    connect(boardView, &QPushButton::clicked, this, &CUsbWriterDlg::OnBoardView);
    connect(cancelButton_, &QPushButton::clicked, this, &CUsbWriterDlg::OnCancelWrite);
    connect(runner_.get(), &JobRunner::Finished, this,
            [this](JobId id, const Outcome&) { OnWriteFinished(id); });
    connect(fileList_, &CThumbListCtrl::addRequested, this, &CUsbWriterDlg::OnAddSelected);
    // The keyboard goes through the controls as they are laid out.
    setTabOrder(tree_, fileList_);
    setTabOrder(fileList_, add);
    setTabOrder(add, selectionList_);
    setTabOrder(selectionList_, remove);
    setTabOrder(remove, play);
    setTabOrder(play, nand);
    setTabOrder(nand, ok);

    // 2. The folder of the file converted last, else that of the last run.
    const QString lastConverted = services_.session ? services_.session->lastConverted : QString();
    // The converted file may have been moved or deleted since; then the stored folder is used
    // instead.
    const bool openAtConverted = !lastConverted.isEmpty() && QFileInfo(lastConverted).isFile();
    lastFolder_ = openAtConverted ? QFileInfo(lastConverted).absolutePath() : ReadLastFolder();
    // 3. Thumbnail entries of 80 x 80.
    fileList_->SetThumbSize(80, 80);
    // 4. The selection list's columns.
    selectionList_->setColumnCount(2);
    selectionList_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("File")});
    selectionList_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    selectionList_->setColumnWidth(0, 30);
    selectionList_->setColumnWidth(1, 130);
    // 5, 6. The selection kept from the last opening (empty without a session).
    ShowSelectionRows();
    ShowSize();
    // 7. The tree, opened at the last folder, with the converted file's tile selected once listed.
    tree_->InitRoots(true);
    tree_->SelectPath(lastFolder_);
    // Has to follow SelectPath: the change of folder runs ShowFolder, which would forget a name
    // given earlier.
    if (openAtConverted) {
        fileList_->SelectWhenListed(FileNameOfPath(lastConverted));
    }
    // 8. The keyboard focus stays on the tree.
    tree_->setFocus();
}

CUsbWriterDlg::~CUsbWriterDlg() {
    // Covers a dialog destroyed without done(). After done() has joined the worker, this call
    // returns at once.
    fileList_->StopWorker();
}

// Runs twice when a write is in progress. The first call just keeps the result and asks for the
// stop; the second comes from OnWriteFinished, when writeJob_ is 0 again, and really closes the
// dialog.
void CUsbWriterDlg::done(int result) {
    if (writeJob_ != 0) {
        // The write stops (or, past its commit point, finishes) first; then the dialog closes.
        closeAfterWrite_ = true;
        closeResult_ = result;
        OnCancelWrite();
        return;
    }
    fileList_->StopWorker();
    QDialog::done(result);
}

qint64 CUsbWriterDlg::TotalSelectionSize() const {
    // The :: picks the free function; inside the class the plain name would find this member
    // instead.
    return ::TotalSelectionSize(*selection_);
}

QString CUsbWriterDlg::FormatTotalSize() const {
    return ::FormatTotalSize(selection_->isEmpty() ? 0 : TotalSelectionSize());
}

void CUsbWriterDlg::ShowInfoMessage(const QString& text) {
    services_.prompts->ShowMessage(nullptr, QStringLiteral("Clipvane"), text,
                                   MessageIcon::Information);
}

void CUsbWriterDlg::ShowErrorMessage(const QString& text) {
    services_.prompts->ShowMessage(nullptr, QStringLiteral("Clipvane"), text, MessageIcon::Error);
}

void CUsbWriterDlg::ShowSize() {
    sizeText_ = QStringLiteral("TotalSize : %1").arg(FormatTotalSize());
    sizeLabel_->setText(sizeText_);
}

// The path is stored at each change of folder, not at closing. It is kept as the tree gives it,
// with or without a trailing separator, which is why OnFileTouched tests for one.
void CUsbWriterDlg::OnFolderChosen() {
    const QString path = tree_->GetItemPath(tree_->currentItem());
    lastFolder_ = path;
    StoreLastFolder(path);
    fileList_->ShowFolder(path);
}

void CUsbWriterDlg::OnFileTouched(int index) {
    // Qt reports row -1 when the list has no current item. The touched path and the preview then
    // keep the last file.
    if (index < 0 || index >= fileList_->count()) {
        return;
    }
    const QString name = fileList_->item(index)->text();
    QString path = lastFolder_;
    if (path.isEmpty() || !IsPathSeparator(path.back())) {
        path += u'/';
    }
    path += name;
    fileList_->selectedPath = path;
    preview_->ShowPicture(ThumbnailPathOf(path));
}

void CUsbWriterDlg::OnBoardView() {
    if (static_cast<bool>(services_.openBoardView) && !fileList_->selectedPath.isEmpty() &&
        PathExists(fileList_->selectedPath)) {
        // The file is looked up again just before this call, since it can have disappeared after
        // it was touched.
        services_.openBoardView(this, fileList_->selectedPath);
    }
}

// Expects a list without rows, since it inserts from row 0 upwards. It fills the display only and
// leaves selection_ alone.
void CUsbWriterDlg::ShowSelectionRows() {
    for (int row = 0; row < selection_->size(); ++row) {
        selectionList_->InsertRow(row, QString::number(row + 1), (*selection_)[row].fileName);
    }
}

// The selected tiles in list order (the touched file when none is selected), put in front of the
// first selected row of the selection, or at its end.
void CUsbWriterDlg::OnAddSelected() {
    // Disabling the add button is not enough: a double-click or Enter in the file list, which
    // stays enabled during a write, arrives here too.
    if (writeJob_ != 0) {
        return;
    }
    QStringList paths;
    for (const QString& name : fileList_->SelectedNames()) {
        // CurrentFolder() already ends with a separator unless it is empty, so the name is
        // appended directly.
        paths << fileList_->CurrentFolder() + name;
    }
    if (paths.isEmpty()) {
        paths << fileList_->selectedPath;
    }
    // The batch is taken whole or not at all: with one place left, adding two files adds neither.
    if (selection_->size() + paths.size() > kMaxUsbItems) {
        ShowErrorMessage(StringText(MessageId::TooManyItems));
        return;
    }
    // The items are made in a list of their own first. If the third of five files cannot be used,
    // the return leaves the selection and its rows as they were.
    UsbSelection items;
    for (const QString& path : paths) {
        const UsbItemResult made = MakeUsbItem(path);
        if (!made.outcome) {
            ShowErrorMessage(StringText(MessageId::SelectedFileMissing));
            return;
        }
        items.append(made.item);
    }
    const QList<int> selectedRows = selectionList_->SelectedRows();
    // Rows count from 0. With rows 2 and 4 selected, two new files go to 2 and 3, in list order,
    // and the old row 2 moves to 4.
    int position = selectedRows.isEmpty() ? selectionList_->RowCount() : selectedRows.front();
    for (const UsbItem& item : items) {
        selection_->insert(position, item);
        selectionList_->InsertRow(position, QString::number(position + 1), item.fileName);
        ++position;
    }
    // The inserted rows already carry the right IDs, but the rows pushed down still show their old
    // ones.
    selectionList_->RenumberIds();
    ShowSize();
}

void CUsbWriterDlg::OnDeleteSelected() {
    if (writeJob_ != 0) {
        return;
    }
    const QList<int> rows = selectionList_->SelectedRows();
    // Deletes from the bottom up so that the remaining row numbers stay valid. With rows 1 and 3,
    // removing 1 first would move the old row 3 to 2, and the wrong item would go next.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        selectionList_->DeleteRow(*it);
        selection_->removeAt(*it);
    }
    if (!rows.isEmpty()) {
        selectionList_->RenumberIds();
    }
    ShowSize();
}

// A picker given in the services replaces the built-in dialog. An empty answer means that nothing
// was chosen, and WriteToDrive then ends without a message.
QString CUsbWriterDlg::PickDrive() {
    return services_.pickDrive ? services_.pickDrive()
                               : PickRemovableDrive(services_.listDrives, services_.prompts, this);
}

void CUsbWriterDlg::OnWriteUsbNand() {
    WriteToDrive(true);
}

void CUsbWriterDlg::OnWriteUsbPlay() {
    WriteToDrive(false);
}

void CUsbWriterDlg::WriteToDrive(bool nand) {
    if (writeJob_ != 0) {
        return;
    }
    const QString drive = PickDrive();
    if (drive.isEmpty()) {
        return;
    }
    // The code page is read here, before the job starts, and handed over by value, so a later
    // change of the settings does not affect this write.
    const BoardCodePage codePage = BoardCodePageInForce(*OpenClipvaneSettings());
    StickSync* sync = services_.sync ? services_.sync : &SystemStickSync();
    // Shared by the job, which fills it in, and the dialog, which reads it only in
    // OnWriteFinished. The Outcome given to the runner lacks the warnings that ShowWriteResult
    // needs.
    auto result = std::make_shared<UsbWriteResult>();
    writeResult_ = result;
    writeDrive_ = drive;
    writeNand_ = nand;
    SetWriting(true);
    writeJob_ = runner_->Start(
        [this, result, drive, nand, codePage, sync, selection = *selection_](JobContext& job) {
            PostingWatch watch(job, [this](const UsbWriteProgress& p) { OnWriteProgress(p); });
            *result = nand ? WriteUsbNand(drive, selection, codePage, *sync, watch)
                           : WriteUsbPlay(drive, selection, codePage, *sync, watch);
            return result->outcome;
        });
}

void CUsbWriterDlg::OnWriteProgress(const UsbWriteProgress& progress) {
    // A report handled after the write has ended must not touch the bar, which is cleared and
    // hidden by then.
    if (writeJob_ == 0) {
        return;
    }
    writeBar_->ShowProgress(progress);
    if (progress.stage == UsbWriteProgress::Stage::Finishing) {
        cancelButton_->setEnabled(false); // past the commit point the write finishes
    }
}

// Only asks for the stop. The job goes on until it next tests StopRequested(), and writeJob_ stays
// set until OnWriteFinished. The disabled button shows that the request was taken.
void CUsbWriterDlg::OnCancelWrite() {
    if (writeJob_ != 0) {
        runner_->Stop(writeJob_);
        cancelButton_->setEnabled(false);
    }
}

void CUsbWriterDlg::OnWriteFinished(JobId id) {
    if (id != writeJob_) {
        return;
    }
    // Cleared before anything else, because the done() below would otherwise take the write for a
    // running one and put off closing again.
    writeJob_ = 0;
    const UsbWriteResult written = *writeResult_;
    writeResult_.reset();
    SetWriting(false);
    ShowWriteResult(written, writeDrive_, writeNand_);
    emit writeFinished();
    // A close asked for during the write is carried out here, after the result has been shown.
    if (closeAfterWrite_) {
        closeAfterWrite_ = false;
        done(closeResult_);
    }
}

void CUsbWriterDlg::SetWriting(bool writing) {
    for (QWidget* control : std::as_const(idleOnly_)) {
        control->setEnabled(!writing);
    }
    // Cleared in both directions, so a new write does not begin with the last one's progress.
    writeBar_->Clear();
    writeBar_->setVisible(writing);
    cancelButton_->setEnabled(writing);
    cancelButton_->setVisible(writing);
}

void CUsbWriterDlg::ShowWriteResult(const UsbWriteResult& written, const QString& drive,
                                    bool nand) {
    if (!written.outcome) {
        // A cancelled write also counts as a failed outcome, but the user asked for it, so it is
        // reported as information and not as an error.
        if (written.outcome.messageId == MessageId::UsbWriteCancelled) {
            ShowInfoMessage(written.text);
        } else {
            ShowErrorMessage(written.text);
        }
        return;
    }
    const bool canEject = services_.canEject ? services_.canEject(drive) : CanEjectStick(drive);
    const QStringList drives =
        services_.listDrives ? services_.listDrives() : ListRemovableFat32Drives();
    // Either sign is enough for a removable drive: it can be ejected, or it is one of the listed
    // roots. A folder picked by hand that meets neither is reported as a folder.
    const UsbTarget target =
        canEject || IsDriveRoot(drive, drives) ? UsbTarget::RemovableDrive : UsbTarget::Folder;
    QStringList lines{UsbWriteSuccessMessage(written, nand, target, drive)};
    // Each warning gets a line of its own below the success message.
    lines += written.warnings;
    const QString text = lines.join(u'\n');
    if (!canEject) {
        ShowInfoMessage(text);
        return;
    }
    // The drive belongs to the disk service: the box offers Eject.
    if (!services_.prompts->ShowMessageWithAction(nullptr, QStringLiteral("Clipvane"), text,
                                                  MessageIcon::Information, EjectButtonText())) {
        return;
    }
    UsbOutcome ejected;
    {
        // The inner block ends the wait cursor before the next message box opens. Ejecting runs on
        // the user-interface thread, so the dialog does not react until it returns.
        const BusyCursor busy;
        ejected = services_.eject ? services_.eject(drive) : EjectStick(drive);
    }
    if (ejected) {
        ShowInfoMessage(EjectedMessage());
    } else {
        ShowErrorMessage(ejected.text);
    }
}

// Blocks until the dialog closes. prompts and session are passed on by address and have to live
// that long; the selection stays in session for the next opening. The services not set here fall
// back to the system's own: its folders, drive list, picker, sync and eject.
void RunUsbWriter(QWidget* parent, Prompts& prompts, UsbWriterSession& session,
                  std::function<void(QWidget* owner, const QString& filePath)> openBoardView) {
    UsbWriterServices services;
    services.prompts = &prompts;
    services.session = &session;
    services.openBoardView = std::move(openBoardView);
    CUsbWriterDlg dialog(services, parent);
    dialog.exec();
}
