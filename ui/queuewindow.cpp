/*
 * Shows the queue in a dialog where files are added, reordered, started and stopped. Commands go
 * to the QueueController, and its signals come back to ShowState, which sets the buttons from the
 * items and the selection, so the handlers do not touch them. Files from the picker and from a
 * drop meet in AddFiles, which builds one item per source from the converter window's board.
 * Reordering by drag or by key ends in SelectRows, since the model's reset drops the selection.
 * The output folder and the number of items run at once are read from the settings at the start
 * and stored when changed.
 */
#include "ui/queuewindow.h"

#include "engine/board/formattable.h"
#include "texts/queuesettings.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "ui/queuecontroller.h"
#include "ui/queuemodel.h"
#include "widgets/dialogfont.h"
#include "widgets/programicon.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// Auto-default is turned off because a QDialog otherwise lets Enter press one of its push buttons,
// which here could start or remove items unasked.
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text,
                        const QString& description) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAutoDefault(false);
    button->setAccessibleName(text);
    button->setAccessibleDescription(description);
    button->setToolTip(description);
    return button;
}

// The local files of a drop.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        // Folders, missing paths and web links are left out one by one, so a mixed drop still
        // yields its files.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

} // namespace

// The queue and the prompts are held by reference and must outlive the window. A board source may
// be empty; AddFiles then adds nothing.
QueueWindow::QueueWindow(QueueController& queue, Prompts& prompts, BoardSource board,
                         const QString& lastOutputFolder, QWidget* parent)
    : QDialog(parent), queue_(queue), prompts_(prompts), board_(std::move(board)),
      openFolder_([](const QUrl& folder) { return QDesktopServices::openUrl(folder); }) {
    setObjectName(QStringLiteral("QueueWindow"));
    setFont(DialogFont());
    setWindowTitle(tr("대기열"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    outputFolder_ = ReadQueueOutputFolder(*OpenClipvaneSettings(), lastOutputFolder);
    // This comes before the connections below because it creates the model, which thereby connects
    // to ListChanged first. Qt calls slots in the order they were connected, so the model's reset
    // has emptied the selection before ShowState reads it. The other way round, rows just removed
    // could still count as selected, and Item() would be asked for an index past the end.
    MakeControls();
    connect(&queue_, &QueueController::ListChanged, this, &QueueWindow::ShowState);
    connect(&queue_, &QueueController::ItemChanged, this, &QueueWindow::ShowState);
    connect(&queue_, &QueueController::BusyChanged, this, &QueueWindow::ShowState);
    ShowState();
}

QueueWindow::~QueueWindow() = default;

void QueueWindow::MakeControls() {
    model_ = new QueueModel(queue_, this);
    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("queueList"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows move within the list: the model takes only its own rows' drops, and a drop of
    // files falls through to the window.
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    // QueueModel::dropMimeData turns away every action but a move, so a plain drag has to propose
    // one.
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setDragDropOverwriteMode(false);
    list_->setAccessibleName(tr("대기열 항목"));
    list_->setAccessibleDescription(tr("끌거나 Ctrl+위/아래 키로 변환 순서를 바꿉니다"));
    list_->installEventFilter(this);
    connect(model_, &QueueModel::RowsDropped, this, &QueueWindow::SelectRows);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(QueueModel::SourceColumn, 180);
    list_->setColumnWidth(QueueModel::OutputColumn, 180);
    // The selection model exists only once setModel has run, and another setModel would replace it
    // and leave this connection behind.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QueueWindow::ShowState);

    addFilesButton_ = MakeButton(this, "addFilesButton", tr("파일 추가…"),
                                 tr("파일마다 전체 그림과 지금의 보드로 대기열에 넣습니다"));
    removeButton_ =
        MakeButton(this, "removeButton", tr("제거"), tr("선택한 항목을 대기열에서 뺍니다"));
    startButton_ =
        MakeButton(this, "startButton", tr("시작"), tr("기다리는 항목을 차례로 변환합니다"));
    stopButton_ = MakeButton(this, "stopButton", tr("중지"), tr("선택한 항목의 변환을 중지합니다"));
    stopAllButton_ = MakeButton(this, "stopAllButton", tr("모두 중지"),
                                tr("실행 중인 변환을 중지하고 다음 항목을 시작하지 않습니다"));
    retryButton_ = MakeButton(this, "retryButton", tr("실패 다시 시도"),
                              tr("실패하거나 중지된 항목을 다시 기다리게 합니다"));
    clearDoneButton_ = MakeButton(this, "clearDoneButton", tr("완료 지우기"),
                                  tr("완료된 항목을 대기열에서 뺍니다"));
    openFolderButton_ = MakeButton(this, "openFolderButton", tr("폴더 열기"),
                                   tr("선택한 항목의 출력 폴더를 엽니다"));
    folderButton_ = MakeButton(this, "outputFolderButton", tr("출력 폴더…"),
                               tr("추가한 파일을 쓸 폴더를 고릅니다"));
    folderText_ = new QLabel(this);
    folderText_->setObjectName(QStringLiteral("outputFolderText"));
    folderText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderText_->setAccessibleDescription(tr("추가한 파일을 쓰는 폴더"));
    atOnceBox_ = new QComboBox(this);
    atOnceBox_->setObjectName(QStringLiteral("atOnceBox"));
    atOnceBox_->setAccessibleName(tr("동시에"));
    atOnceBox_->setAccessibleDescription(
        tr("한 번에 변환하는 항목 수입니다. 자동은 코어 수에 맞춥니다"));
    atOnceBox_->setToolTip(atOnceBox_->accessibleDescription());
    // Each entry carries its number as data, and the automatic one carries 0, the value SetAtOnce
    // takes for it.
    for (int items = 1; items <= queue_.Cores(); ++items) {
        atOnceBox_->addItem(QString::number(items), items);
    }
    atOnceBox_->addItem(tr("자동"), 0);
    // A kept number above this machine's cores runs as many items as it has cores.
    const int atOnce = std::min(ReadQueueAtOnce(*OpenClipvaneSettings()), queue_.Cores());
    // With 8 cores, a kept 16 becomes 8 and selects the entry at index 7, while a kept 0 stays 0
    // and selects the automatic entry at index 8.
    atOnceBox_->setCurrentIndex(atOnceBox_->findData(atOnce));
    queue_.SetAtOnce(atOnce);
    auto* atOnceLabel = new QLabel(tr("동시에"), this);
    atOnceLabel->setBuddy(atOnceBox_);

    connect(addFilesButton_, &QPushButton::clicked, this, &QueueWindow::OnAddFiles);
    connect(removeButton_, &QPushButton::clicked, this, &QueueWindow::OnRemove);
    // Start, stop all, retry and clear act on the whole queue and go straight to the controller;
    // the others need the selection or a prompt first.
    connect(startButton_, &QPushButton::clicked, &queue_, &QueueController::Start);
    connect(stopButton_, &QPushButton::clicked, this, &QueueWindow::OnStopSelected);
    connect(stopAllButton_, &QPushButton::clicked, &queue_, &QueueController::StopAll);
    connect(retryButton_, &QPushButton::clicked, &queue_, &QueueController::RetryFailed);
    connect(clearDoneButton_, &QPushButton::clicked, &queue_, &QueueController::ClearDone);
    connect(openFolderButton_, &QPushButton::clicked, this, &QueueWindow::OnOpenFolder);
    connect(folderButton_, &QPushButton::clicked, this, &QueueWindow::OnChooseFolder);
    // Connected only after the box is filled and set: the first addItem already changes the
    // current index, and OnAtOnceChosen would then store 1 over the kept number. It also leaves a
    // number capped to this machine's cores unstored until the user chooses one.
    connect(atOnceBox_, &QComboBox::currentIndexChanged, this, &QueueWindow::OnAtOnceChosen);

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {addFilesButton_, removeButton_, startButton_, stopButton_,
                           stopAllButton_, retryButton_, clearDoneButton_, openFolderButton_}) {
        commands->addWidget(b);
    }
    commands->addStretch();
    auto* folder = new QHBoxLayout;
    folder->addWidget(folderButton_);
    folder->addWidget(folderText_, 1);
    folder->addWidget(atOnceLabel);
    folder->addWidget(atOnceBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(commands);
    layout->addLayout(folder);
    resize(720, 360);
}

// The rows come back ascending and without duplicates; MoveSelected relies on this to take the
// first and last from the ends.
std::vector<int> QueueWindow::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
        rows.insert(index.row());
    }
    return {rows.begin(), rows.end()};
}

// Runs after each change of the list, an item, the busy state or the selection, and works
// everything out again instead of tracking what changed. The selected rows must lie within the
// queue, as Item() does not check its index.
void QueueWindow::ShowState() {
    const std::vector<int> selected = SelectedRows();
    bool anyFailed = false;
    bool anyDone = false;
    bool anyWaiting = false;
    for (int i = 0; i < queue_.Count(); ++i) {
        const QueueState state = queue_.Item(i).state;
        // Matches what RetryFailed takes up. A refused item alone does not enable the button,
        // although the model shows it with the same text as a failed one.
        anyFailed = anyFailed || state == QueueState::Failed || state == QueueState::Stopped;
        anyDone = anyDone || state == QueueState::Done;
        anyWaiting = anyWaiting || state == QueueState::Waiting;
    }
    const bool selectedRuns = std::any_of(selected.begin(), selected.end(), [this](int i) {
        return queue_.Item(i).state == QueueState::Running;
    });
    const bool selectedStops = std::any_of(selected.begin(), selected.end(), [this](int i) {
        const QueueState state = queue_.Item(i).state;
        return state == QueueState::Running || state == QueueState::Waiting;
    });
    // Remove takes out nothing when one of the rows runs, so a single running row in the selection
    // disables the button.
    removeButton_->setEnabled(!selected.empty() && !selectedRuns);
    startButton_->setEnabled(!queue_.Started() && anyWaiting);
    stopButton_->setEnabled(selectedStops);
    stopAllButton_->setEnabled(queue_.Busy());
    retryButton_->setEnabled(anyFailed);
    clearDoneButton_->setEnabled(anyDone);
    openFolderButton_->setEnabled(selected.size() == 1);
    folderText_->setText(QDir::toNativeSeparators(outputFolder_));
    folderText_->setAccessibleName(folderText_->text());
}

void QueueWindow::OnAddFiles() {
    const FileRequest request{tr("대기열에 파일 추가"), QString(), QString(),
                              NameFiltersOf(StringText(MessageId::OpenFilter))};
    const QStringList files = prompts_.AskOpenFileNames(this, request);
    if (!files.isEmpty()) {
        AddFiles(files);
    }
}

// Each source with the whole picture and the converter window's board, in its movie format
// (a still picture in its still format, PrepareQueueItem picks), as SOURCE-NAME.EXT in the
// output folder.
void QueueWindow::AddFiles(const QStringList& sources) {
    // Asked once for the whole batch, so all sources get the same board settings; without a board
    // nothing is added.
    const std::optional<QueueItem> board = board_ ? board_() : std::nullopt;
    if (!board) {
        return;
    }
    std::vector<QueueItem> items;
    for (const QString& source : sources) {
        QueueItem item = *board;
        item.job.sourcePath = QFileInfo(source).absoluteFilePath();
        // Only the last suffix is replaced: clip.part1.mov keeps clip.part1 as its name. Sources
        // of the same base name from different folders get the same output path, which the queue's
        // check does not let two items share.
        item.job.outputPath = outputFolder_ + QFileInfo(source).completeBaseName() +
                              QLatin1String(InfoOf(item.job.format).extension);
        item.wholePicture = true;
        items.push_back(std::move(item));
    }
    // Rows do not appear at once: the controller checks the items one after another, and those
    // that pass show up through ListChanged.
    queue_.Add(std::move(items));
}

void QueueWindow::OnChooseFolder() {
    FileRequest request;
    request.title = tr("출력 폴더");
    request.folder = outputFolder_;
    const QString chosen = prompts_.AskFolder(this, request);
    if (chosen.isEmpty()) {
        return;
    }
    // AddFiles joins folder and name without a separator, so outputFolder_ has to end in a slash:
    // D:/out becomes D:/out/, while D:/ stays as it is. Items already queued keep their old output
    // path.
    outputFolder_ = chosen.endsWith(u'/') ? chosen : chosen + u'/';
    StoreQueueOutputFolder(*OpenClipvaneSettings(), outputFolder_);
    ShowState();
}

void QueueWindow::OnAtOnceChosen() {
    const int items = atOnceBox_->currentData().toInt();
    StoreQueueAtOnce(*OpenClipvaneSettings(), items);
    queue_.SetAtOnce(items);
}

void QueueWindow::OnOpenFolder() {
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1) {
        return;
    }
    // The folder comes from the item and not from outputFolder_, which may have been changed since
    // the item was added.
    const QString folder = QFileInfo(queue_.Item(selected.front()).job.outputPath).absolutePath();
    if (!openFolder_(QUrl::fromLocalFile(folder))) {
        prompts_.ShowMessage(this, QStringLiteral("Clipvane"),
                             tr("폴더를 열 수 없습니다: %1").arg(QDir::toNativeSeparators(folder)),
                             MessageIcon::Exclamation);
    }
}

void QueueWindow::OnRemove() {
    queue_.Remove(SelectedRows());
}

void QueueWindow::OnStopSelected() {
    // The loop walks a copy of the rows taken before the first stop, so state changes on the way
    // do not alter it.
    for (const int row : SelectedRows()) {
        queue_.StopItem(row);
    }
}

bool QueueWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift with an arrow still reaches the list.
        // Returning true also at the ends of the list keeps the view from moving its current row
        // instead.
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QueueWindow::MoveSelected(int step) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    // Move counts positions before anything is taken out. With rows 2 and 3 selected, up gives 1,
    // before the row above; down gives 5, which is past row 4. Rows with gaps between them are
    // brought together.
    const int before = step < 0 ? rows.front() - 1 : rows.back() + 2;
    // Up from row 0 gives -1 and down from the last of 6 rows gives 7, so both do nothing; down
    // from row 4 gives 6, the end, and is allowed.
    if (before < 0 || before > queue_.Count()) {
        return;
    }
    const int first = queue_.Move(rows, before);
    if (first >= 0) {
        SelectRows(first, static_cast<int>(rows.size()));
    }
}

// The moved rows stay selected, the first of them current.
void QueueWindow::SelectRows(int first, int count) {
    // The range spans all columns because selectedRows() reports only rows selected in full; with
    // fewer columns SelectedRows would come back empty.
    QItemSelection rows(model_->index(first, 0),
                        model_->index(first + count - 1, QueueModel::ColumnCount - 1));
    list_->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row, from which the keyboard goes on, without touching the
    // selection just made.
    list_->selectionModel()->setCurrentIndex(model_->index(first, 0),
                                             QItemSelectionModel::NoUpdate);
}

void QueueWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void QueueWindow::dropEvent(QDropEvent* event) {
    // The paths are copied out now, since the event's data is not to be used after the handler
    // returns and AddFiles runs later.
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The fields are taken (which may ask) once the drop has finished.
    QTimer::singleShot(0, this, [this, files] { AddFiles(files); });
}
