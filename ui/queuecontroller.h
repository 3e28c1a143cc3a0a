#pragma once

#include "engine/base/jobrunner.h"
#include "engine/base/outcome.h"
#include "engine/base/toolpaths.h"
#include "engine/queue/queuecheck.h"
#include "engine/queue/queueitem.h"
#include "engine/queue/queuerunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Where a queue file that could not be read is kept: FILE.unreadable.
QString UnreadableQueuePath(const QString& filePath);

// The window's queue, without widgets: the items in running order, kept in the queue file and
// written back on every change. An added item is checked first (PrepareQueueItem, then no
// other item may write its output); the items start in order, as many at once as the "at once"
// setting allows (with at most as many extraction-heavy ones as the runner's rule lets run),
// each on a QueueRunner of its own (its work folder and stop), off the user-interface thread.
// A queue file left by a run that ended is taken up as `queue run` does: its cut-off items
// wait again, first.
class QueueController final : public QObject {
    Q_OBJECT
public:
    // Reads `filePath` when it exists. A file that cannot be read starts an empty queue
    // (LoadOutcome says why) and is kept as UnreadableQueuePath once the queue changes.
    QueueController(const ToolPaths& tools, QString filePath, ItemWorkPlace place,
                    QObject* parent = nullptr);
    // Stops the running items and waits for them; the queue file keeps them as running, so
    // the next start runs them again first.
    ~QueueController() override;

    const Outcome& LoadOutcome() const { return loadOutcome_; }
    const QString& FilePath() const { return filePath_; }

    int Count() const { return static_cast<int>(items_.size()); }
    const QueueItem& Item(int index) const { return items_[index].item; }

    // Checks the items, one after another in the order given, and adds those that pass at the
    // end; AddsChecked follows once every one has been checked.
    void Add(std::vector<QueueItem> items);
    bool Checking() const { return checkJob_ != 0 || !toCheck_.empty(); }

    // Removes the items; none, and false, when one of them runs.
    bool Remove(std::vector<int> indexes);
    // Moves the items at `indexes` (in their order) to stand before `before` (Count(): the end).
    // Returns where the first of them stands now; -1 when none was moved.
    int Move(std::vector<int> indexes, int before);
    // The failed and stopped items wait again.
    void RetryFailed();
    void ClearDone();

    // How many items run side by side: a number, or 0 for as many as keep the cores busy
    // (AutoParallelism). A change starts more items when it allows more; when it allows fewer,
    // it takes effect as running items end. 1 until set.
    void SetAtOnce(int items);
    int AtOnce() const { return atOnce_; }
    // The cores the setting is measured against; the machine's until set (a test's seam).
    void SetCores(int cores);
    int Cores() const { return cores_; }

    // Runs the waiting items in order until none waits or StopAll.
    void Start();
    bool Started() const { return started_; }
    // Running items (a check or a conversion) or a start that has not ended.
    bool Busy() const { return started_ || !runs_.empty(); }
    // A waiting item does not run; a running one ends as stopped.
    void StopItem(int index);
    // The running items end as stopped and no other starts; the waiting ones keep waiting.
    void StopAll();

    // Called on an item's worker after each stage its conversion reports, with the item's
    // source: a test's seam to hold an item running. Unset: nothing. Items started later take
    // it up.
    using StageGate = std::function<void(const QString& source, ProgressStage stage)>;
    void SetStageGate(StageGate gate) { stageGate_ = std::move(gate); }

signals:
    // Items were added, removed or moved.
    void ListChanged();
    void ItemChanged(int index);
    // Every item of the last Add was checked; `refused` names each refused one and why.
    void AddsChecked(const QStringList& refused);
    void BusyChanged(bool busy);

private:
    struct Entry {
        quint64 id = 0;
        QueueItem item;
        // Whether it is extraction-heavy: from its board and format, else once a check has
        // probed its source.
        std::optional<bool> heavy;
    };

    int IndexOf(quint64 id) const;
    void CheckNext();
    void OnChecked(const PreparedItem& prepared);
    void StartMore();
    void StartItem(int index);
    QueueParallelism Parallelism() const;
    static bool CountsHeavy(const Entry& entry);
    int HeavyRunning() const;
    void OnItemChecked(quint64 id);
    void OnRunChanged(quint64 id);
    void OnRunEnded(quint64 id);
    void Save();
    void ShowBusy(); // BusyChanged when Busy() changed

    ToolPaths tools_;
    QString filePath_;
    ItemWorkPlace place_;
    Outcome loadOutcome_ = Outcome::Success();
    std::vector<Entry> items_;
    quint64 nextId_ = 1;
    // The adds not checked yet, the one being checked, and the refusals so far.
    std::deque<QueueItem> toCheck_;
    JobRunner checks_;
    JobId checkJob_ = 0;
    QStringList refused_;
    std::shared_ptr<PreparedItem> checked_;
    // The running items' runners, by item id.
    std::map<quint64, QueueRunner*> runs_;
    std::map<quint64, bool> stopAsked_;
    bool started_ = false;
    bool shownBusy_ = false;
    bool unreadable_ = false; // the file could not be read and is still in its place
    int atOnce_ = 1;
    int cores_ = 1;
    StageGate stageGate_;
};
