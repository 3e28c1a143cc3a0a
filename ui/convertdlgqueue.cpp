/*
 * Connects the converter window to an optional queue. The two buttons start disabled, and SetQueue
 * enables them, listens for refused items and reports a queue file that could not be read. Added
 * items go to the queue, whose AddsChecked signal brings refusals back to ShowQueueRefusals; the
 * queue window asks QueueBoard for the board as the fields hold it. Without a queue the methods do
 * nothing or return an empty answer.
 */
#include "ui/convertdlg.h"

#include "texts/queuesettings.h"
#include "texts/settings.h"
#include "ui/queuecontroller.h"
#include "ui/queuewindow.h"
#include "widgets/prompts.h"

#include <QDir>
#include <QPushButton>

// The converter window's queue: "Add to queue" beside Convert, the Queue button, and the
// refusals of the items added.

void CConvertDlg::MakeQueueButtons() {
    addToQueueButton_ = new QPushButton(this);
    addToQueueButton_->setObjectName(QStringLiteral("addToQueueButton"));
    addToQueueButton_->setText(tr("대기열에 추가"));
    addToQueueButton_->setGeometry(252, 168, 57, 13); // dialog units, below the board buttons
    addToQueueButton_->setAutoDefault(false);
    queueButton_ = new QPushButton(this);
    queueButton_->setObjectName(QStringLiteral("queueButton"));
    queueButton_->setText(tr("대기열…"));
    queueButton_->setGeometry(311, 168, 57, 13);
    queueButton_->setAutoDefault(false);
    addToQueueButton_->setEnabled(false);
    queueButton_->setEnabled(false);
    connect(addToQueueButton_, &QPushButton::clicked, this, &CConvertDlg::OnAddToQueue);
    connect(queueButton_, &QPushButton::clicked, this, &CConvertDlg::ShowQueueWindow);
}

void CConvertDlg::SetQueue(QueueController* queue) {
    // Call this once for a queue: each call adds a connection, and a doubled one would show each
    // refusal twice.
    queue_ = queue;
    addToQueueButton_->setEnabled(queue_ && !jobs_.Busy());
    queueButton_->setEnabled(queue_ != nullptr);
    if (queue_) {
        connect(queue_, &QueueController::AddsChecked, this, &CConvertDlg::ShowQueueRefusals);
        if (!queue_->LoadOutcome()) {
            // Both texts go into one arg call, so a percent sign in the detail is not taken for
            // the second marker.
            prompts_.ShowMessage(
                this, ProgramName(),
                tr("대기열 파일을 읽을 수 없습니다: %1\n대기열이 바뀌면 그 파일은 %2(으)로 "
                   "남습니다.")
                    .arg(queue_->LoadOutcome().detail,
                         QDir::toNativeSeparators(UnreadableQueuePath(queue_->FilePath()))),
                MessageIcon::Exclamation);
        }
    }
}

QueueWindow* CConvertDlg::ShowQueueWindow() {
    if (!queue_) {
        return nullptr;
    }
    if (!queueWindow_) {
        // Made at the first showing and then reused. The lambda reads the converter's fields when
        // it is called, not when the window is made.
        queueWindow_ = new QueueWindow(
            *queue_, prompts_, [this] { return QueueBoard(); }, jobs_.OutputFolder(), this);
    }
    queueWindow_->show();
    queueWindow_->raise();
    queueWindow_->activateWindow();
    return queueWindow_;
}

void CConvertDlg::OnAddToQueue() {
    if (!queue_) {
        return;
    }
    if (jobs_.Text()) {
        prompts_.ShowMessage(this, ProgramName(), tr("텍스트는 대기열에 넣을 수 없습니다."),
                             MessageIcon::Exclamation);
        return;
    }
    const QString folder = ReadQueueOutputFolder(*OpenClipvaneSettings(), jobs_.OutputFolder());
    // No item means nothing is added.
    if (std::optional<QueueItem> item = jobs_.AskQueueItem(folder)) {
        queue_->Add({std::move(*item)});
    }
}

// Each refused item, with why, in one message over the window it was added from.
void CConvertDlg::ShowQueueRefusals(const QStringList& refused) {
    if (refused.isEmpty()) {
        return;
    }
    // The message belongs over the queue window only while that is the active one.
    QWidget* owner = this;
    if (queueWindow_ && queueWindow_->isActiveWindow()) {
        owner = queueWindow_;
    }
    prompts_.ShowMessage(owner, ProgramName(),
                         tr("대기열에 넣지 못했습니다:\n%1").arg(refused.join(u'\n')),
                         MessageIcon::Exclamation);
}

std::optional<QueueItem> CConvertDlg::QueueBoard() {
    if (!TakeAllFields()) {
        return std::nullopt;
    }
    QueueItem item;
    item.job = form_.Job();
    // The item describes a board, not a source. Its job format is the movie choice even when a
    // still is loaded: with Qmd and Qia chosen, format becomes Qmd and stillFormat Qia.
    item.job.sourcePath.clear();
    item.job.format = form_.MovieFormat();
    item.stillFormat = form_.StillFormat();
    return item;
}

bool CConvertDlg::QueueBusy() const {
    return queue_ && queue_->Busy();
}
