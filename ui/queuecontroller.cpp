/*
 * Holds the conversion queue: checks items being added, runs them beside one another within the
 * parallelism limits and keeps the list in its file. Added items are checked one at a time and
 * join the list only when they pass; StartMore then gives waiting items a QueueRunner each, and
 * the runner's signals lead through OnItemChecked and OnRunChanged to OnRunEnded, which records
 * the result and calls StartMore again. Runs are found by entry id, since indexes shift when the
 * list is edited. started_ tells whether waiting items may start.
 */
#include "ui/queuecontroller.h"

#include "engine/queue/queuefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

QString UnreadableQueuePath(const QString& filePath) {
    return filePath + QStringLiteral(".unreadable");
}

QueueController::QueueController(const ToolPaths& tools, QString filePath, ItemWorkPlace place,
                                 QObject* parent)
    : QObject(parent), tools_(tools), filePath_(std::move(filePath)), place_(std::move(place)),
      cores_(std::max(1, QThread::idealThreadCount())) {
    // checkJob_ is 0 while no check runs, which is how Add knows to start one. Clearing it and
    // taking checked_ out come first, as the calls below may set both anew.
    connect(&checks_, &JobRunner::Finished, this, [this](JobId id, const Outcome&) {
        if (id != checkJob_) {
            return;
        }
        checkJob_ = 0;
        const std::shared_ptr<PreparedItem> prepared = std::exchange(checked_, nullptr);
        if (prepared) {
            OnChecked(*prepared);
        }
        CheckNext();
    });
    if (!QFileInfo::exists(filePath_)) {
        return;
    }
    QueueFile queue;
    loadOutcome_ = ReadQueueFile(filePath_, queue);
    if (!loadOutcome_) {
        unreadable_ = true;
        return;
    }
    // A count above zero means items were changed, so the file is brought in line at once.
    if (ResumeCutOffItems(queue) > 0) {
        loadOutcome_ = WriteQueueFile(filePath_, queue);
    }
    for (QueueItem& item : queue.items) {
        const std::optional<bool> heavy = IsExtractionHeavyUnprobed(item);
        items_.push_back({nextId_++, std::move(item), heavy});
    }
}

QueueController::~QueueController() {
    checks_.StopAll();
    // The runners stop their items as they go, without a word: the file keeps them running.
    for (auto& [id, run] : runs_) {
        // Disconnected first, so that nothing a runner emits while being deleted reaches this
        // object and alters items_ or the file.
        run->disconnect(this);
        delete run;
    }
}

int QueueController::IndexOf(quint64 id) const {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [id](const Entry& entry) { return entry.id == id; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void QueueController::Save() {
    // QFile::rename does not overwrite, so an earlier file put aside has to go first. The exchange
    // makes this happen once, before the first write would replace the file.
    if (std::exchange(unreadable_, false)) {
        // A file this program could not read (a newer one, a damaged one) is kept aside.
        QFile::remove(UnreadableQueuePath(filePath_));
        QFile::rename(filePath_, UnreadableQueuePath(filePath_));
    }
    QueueFile queue;
    for (const Entry& entry : items_) {
        queue.items.push_back(entry.item);
    }
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    loadOutcome_ = WriteQueueFile(filePath_, queue);
}

// --- adding ---

void QueueController::Add(std::vector<QueueItem> items) {
    for (QueueItem& item : items) {
        toCheck_.push_back(std::move(item));
    }
    if (checkJob_ == 0) {
        CheckNext();
    }
}

void QueueController::CheckNext() {
    if (toCheck_.empty()) {
        // Emptied before the signal, so refusals of items added from a slot start a new list.
        const QStringList refused = std::exchange(refused_, {});
        emit AddsChecked(refused);
        return;
    }
    const QueueItem item = toCheck_.front();
    toCheck_.pop_front();
    auto prepared = std::make_shared<PreparedItem>();
    checked_ = prepared;
    // The job gets copies and writes only to the shared PreparedItem, so it does not depend on
    // this object's members; the result is read when Finished comes.
    checkJob_ = checks_.Start([prepared, item, tools = tools_, place = place_](JobContext& job) {
        *prepared = PrepareQueueItem(item, tools, place, job.Stop());
        prepared->work.reset(); // the run checks it again in a folder of its own
        return prepared->outcome;
    });
}

void QueueController::OnChecked(const PreparedItem& prepared) {
    QueueItem item = prepared.item;
    Outcome outcome = prepared.outcome;
    if (outcome) {
        // No two items of the queue write one output.
        std::vector<PreparedItem> all;
        // The queue's items enter as passed and the new one comes last; only the last outcome is
        // read afterwards, so a clash refuses the new item and leaves the others alone. Items in
        // every state are compared, finished ones included.
        for (const Entry& entry : items_) {
            PreparedItem other;
            other.item = entry.item;
            other.outcome = Outcome::Success();
            all.push_back(std::move(other));
        }
        PreparedItem added;
        added.item = item;
        added.outcome = Outcome::Success();
        all.push_back(std::move(added));
        RefuseSharedOutputs(all);
        outcome = all.back().outcome;
    }
    if (!outcome) {
        refused_ << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(item.job.sourcePath),
                                                 outcome.detail);
        return;
    }
    item.state = QueueState::Waiting;
    item.percent = 0;
    item.sizeBytes = 0;
    item.reason.clear();
    item.partialPath.clear();
    items_.push_back({nextId_++, std::move(item), IsExtractionHeavy(prepared)});
    Save();
    emit ListChanged();
    // Does nothing unless the queue has been started; in a running queue the new item may start at
    // once.
    StartMore();
    ShowBusy();
}

// --- editing ---

bool QueueController::Remove(std::vector<int> indexes) {
    // Sorted and without duplicates, the indexes can be erased from the back: {4, 1, 4} becomes
    // {1, 4}, and erasing 4 first leaves 1 valid.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::erase_if(indexes, [this](int i) { return i < 0 || i >= Count(); });
    // One running item refuses the whole call, before anything is erased.
    if (std::any_of(indexes.begin(), indexes.end(),
                    [this](int i) { return runs_.contains(items_[i].id); })) {
        return false;
    }
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        items_.erase(items_.begin() + *it);
    }
    if (!indexes.empty()) {
        Save();
        emit ListChanged();
    }
    return true;
}

// Returns where the first moved item now stands, or -1 when no index is valid. With A B C D E,
// indexes {0, 3} and before 2, the rest is B C E and one of them lies before 2, so the result is B
// A D C E and 1 is returned.
int QueueController::Move(std::vector<int> indexes, int before) {
    std::erase_if(indexes, [this](int i) { return i < 0 || i >= Count(); });
    if (indexes.empty()) {
        return -1;
    }
    std::vector<Entry> moved;
    std::vector<Entry> rest;
    int restBefore = 0; // where `before` falls among the items that stay
    for (int i = 0; i < Count(); ++i) {
        if (std::find(indexes.begin(), indexes.end(), i) != indexes.end()) {
            continue;
        }
        if (i < before) {
            ++restBefore;
        }
        rest.push_back(items_[i]);
    }
    for (int i : indexes) {
        // The moved items keep the order in which `indexes` names them, which need not be list
        // order.
        moved.push_back(items_[i]);
    }
    rest.insert(rest.begin() + restBefore, moved.begin(), moved.end());
    items_ = std::move(rest);
    Save();
    emit ListChanged();
    return restBefore;
}

// Failed and stopped items go back to waiting. In a queue that is not started they stay there
// until Start.
void QueueController::RetryFailed() {
    bool any = false;
    for (Entry& entry : items_) {
        if (entry.item.state == QueueState::Failed || entry.item.state == QueueState::Stopped) {
            entry.item.state = QueueState::Waiting;
            entry.item.percent = 0;
            entry.item.reason.clear();
            any = true;
        }
    }
    if (any) {
        Save();
        emit ListChanged();
        StartMore();
        ShowBusy();
    }
}

void QueueController::ClearDone() {
    const auto done = std::erase_if(
        items_, [](const Entry& entry) { return entry.item.state == QueueState::Done; });
    if (done > 0) {
        Save();
        emit ListChanged();
    }
}

// --- running ---

void QueueController::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    StartMore();
    ShowBusy();
}

void QueueController::ShowBusy() {
    if (Busy() != shownBusy_) {
        // Set before the signal, so a slot that leads back here compares with the new value.
        shownBusy_ = Busy();
        emit BusyChanged(shownBusy_);
    }
}

void QueueController::SetAtOnce(int items) {
    // 0 leaves the number to AutoParallelism. Lowering it stops nothing; it only holds back
    // further starts.
    atOnce_ = std::max(0, items);
    StartMore();
    ShowBusy();
}

void QueueController::SetCores(int cores) {
    cores_ = std::max(1, cores);
    StartMore();
    ShowBusy();
}

QueueParallelism QueueController::Parallelism() const {
    return atOnce_ == 0 ? AutoParallelism(cores_) : FixedParallelism(atOnce_, cores_);
}

// An item read from the queue file whose heaviness depends on its source's size counts as
// extraction-heavy until its check has told: the heavy items start in order and none has to
// wait again once checked.
bool QueueController::CountsHeavy(const Entry& entry) {
    return entry.heavy.value_or(true);
}

int QueueController::HeavyRunning() const {
    int heavy = 0;
    for (const auto& [id, run] : runs_) {
        const int index = IndexOf(id);
        heavy += index >= 0 && CountsHeavy(items_[index]);
    }
    return heavy;
}

void QueueController::StartMore() {
    if (!started_) {
        return;
    }
    const QueueParallelism parallelism = Parallelism();
    for (int i = 0; i < Count(); ++i) {
        const Entry& entry = items_[i];
        if (entry.item.state != QueueState::Waiting || runs_.contains(entry.id)) {
            continue;
        }
        // Counted anew on each pass, since StartItem adds to runs_.
        const int running = static_cast<int>(runs_.size());
        if (running >= parallelism.items) {
            break;
        }
        // A light item behind a heavy one that has to wait may go first.
        if (MayStartBeside(parallelism, running, HeavyRunning(), CountsHeavy(entry))) {
            StartItem(i);
        }
    }
    // With no run left, the queue has ended; Start may then begin it again.
    if (runs_.empty()) {
        started_ = false;
    }
}

// The item is checked again as it starts (its source may have gone meanwhile), in the work
// folder it then converts in.
void QueueController::StartItem(int index) {
    Entry& entry = items_[index];
    const quint64 id = entry.id;
    auto* run = new QueueRunner(tools_, place_, this);
    if (stageGate_) {
        run->SetStageGate([gate = stageGate_, source = entry.item.job.sourcePath](
                              ProgressStage stage) { gate(source, stage); });
    }
    runs_[id] = run;
    stopAsked_[id] = false;
    // The lambdas keep the id, as the index may have changed by the time a signal comes.
    connect(run, &QueueRunner::CheckDone, this, [this, id] { OnItemChecked(id); });
    connect(run, &QueueRunner::ItemChanged, this, [this, id] { OnRunChanged(id); });
    connect(run, &QueueRunner::RunDone, this, [this, id] { OnRunEnded(id); });
    // Saved as running before the runner begins its work, so a program cut off during the run
    // leaves that mark in the file.
    entry.item.state = QueueState::Running;
    entry.item.percent = 0;
    entry.item.reason.clear();
    Save();
    emit ItemChanged(index);
    run->Check({entry.item}, 1);
}

void QueueController::OnItemChecked(quint64 id) {
    const auto run = runs_.find(id);
    const int index = IndexOf(id);
    if (run == runs_.end() || index < 0) {
        return;
    }
    const PreparedItem& checked = run->second->Item(0);
    // A refused or stopped item is not run, so its end is recorded from here rather than on
    // RunDone.
    if (!checked.outcome || stopAsked_[id]) {
        OnRunEnded(id);
        return;
    }
    const bool told = !items_[index].heavy.has_value();
    items_[index].heavy = IsExtractionHeavy(checked);
    run->second->Run(FixedParallelism(1, cores_));
    if (told) {
        StartMore(); // a light one may have held back items that can run beside it
    }
}

void QueueController::OnRunChanged(quint64 id) {
    const int index = IndexOf(id);
    const auto run = runs_.find(id);
    if (index < 0 || run == runs_.end()) {
        return;
    }
    const QueueItem& now = run->second->Item(0).item;
    if (now.state != QueueState::Running) {
        return; // its end is taken over by OnRunEnded
    }
    QueueItem& item = items_[index].item;
    item.percent = now.percent;
    // The percentage is shown, not kept: a cut-off item starts again from nothing.
    if (item.partialPath != now.partialPath) {
        item.partialPath = now.partialPath;
        Save();
    }
    emit ItemChanged(index);
}

void QueueController::OnRunEnded(quint64 id) {
    // Both OnItemChecked and RunDone lead here; once the run has left runs_, a second call does
    // nothing.
    const auto run = runs_.find(id);
    if (run == runs_.end()) {
        return;
    }
    QueueRunner* runner = run->second;
    runs_.erase(run);
    const bool stopped = std::exchange(stopAsked_[id], false);
    stopAsked_.erase(id);
    const int index = IndexOf(id);
    if (index >= 0) {
        const PreparedItem& ended = runner->Item(0);
        QueueItem& item = items_[index].item;
        item.partialPath.clear();
        // A stop that came after the item was done leaves it done.
        if (stopped && ended.item.state != QueueState::Done) {
            item.state = QueueState::Stopped;
            item.reason =
                ended.item.reason.isEmpty() ? QStringLiteral("stopped") : ended.item.reason;
        } else if (!ended.outcome) {
            // Refused by its check at the start: it cannot run as it stands.
            item.state = QueueState::Failed;
            item.reason = ended.outcome.detail;
        } else {
            item.state = ended.item.state;
            item.percent = ended.item.percent;
            item.sizeBytes = ended.item.sizeBytes;
            item.reason = ended.item.reason;
        }
        Save();
        emit ItemChanged(index);
    }
    runner->disconnect(this);
    // Deleted later because this is reached from one of the runner's own signals.
    runner->deleteLater();
    StartMore();
    ShowBusy();
}

void QueueController::StopItem(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    Entry& entry = items_[index];
    if (const auto run = runs_.find(entry.id); run != runs_.end()) {
        // Only asked for here; the state changes in OnRunEnded once the runner has ended.
        stopAsked_[entry.id] = true;
        run->second->StopItem(0);
        return;
    }
    if (entry.item.state == QueueState::Waiting) {
        entry.item.state = QueueState::Stopped;
        entry.item.reason = QStringLiteral("stopped before it ran");
        Save();
        emit ItemChanged(index);
    }
}

void QueueController::StopAll() {
    if (!started_ && runs_.empty()) {
        return;
    }
    // Cleared first, so that the runs ending now do not start waiting items in their place. Those
    // stay waiting, whereas StopItem marks a single waiting one stopped.
    started_ = false;
    for (auto& [id, run] : runs_) {
        stopAsked_[id] = true;
        run->StopAll();
    }
    ShowBusy();
}
