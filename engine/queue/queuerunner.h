#pragma once

#include "engine/base/jobrunner.h"
#include "engine/base/toolpaths.h"
#include "engine/job/conversionjob.h"
#include "engine/queue/queuecheck.h"

#include <QObject>

#include <functional>

#include <map>
#include <memory>
#include <vector>

// How many items run side by side for `auto`: one per core (at least one) — small-board encodes
// from large sources leave cores idle even at half the cores, so one per core finishes a batch
// sooner, and on two cores no later than one at a time; at most one extraction-heavy item per
// four cores.
struct QueueParallelism {
    int items = 1;
    int heavyItems = 1;
};
QueueParallelism AutoParallelism(int cores);
QueueParallelism FixedParallelism(int items, int cores);
// Whether an item may start beside `running` others, `heavyRunning` of them extraction-heavy.
bool MayStartBeside(const QueueParallelism& parallelism, int running, int heavyRunning, bool heavy);

// Checks and runs a queue's items on a JobRunner, off the thread that owns it. Check() checks
// every item side by side (the checks probe and decode the first frames, each in its item's
// work folder); Run() then converts the items that passed, in order, as many at once as the
// parallelism allows, a movie's thumbnail decoded beside its writer. Each item has its own
// stop and work folder, removed when it ends. Its methods and signals belong to the thread
// that made it.
class QueueRunner final : public QObject {
    Q_OBJECT
public:
    QueueRunner(ToolPaths tools, ItemWorkPlace place, QObject* parent = nullptr);
    ~QueueRunner() override;

    // Replaces the items and checks them all; CheckDone follows once every check has ended.
    void Check(std::vector<QueueItem> items, int checksAtOnce);
    // Runs the items that passed their check and still wait; RunDone follows once all ended.
    void Run(QueueParallelism parallelism);
    // Stops one item: a waiting one is not started, a running one ends as stopped.
    void StopItem(int index);
    void StopAll();

    // Called on an item's worker after each stage its conversion reports has been sent on: a
    // test's seam to hold an item running at a known point. Unset: nothing.
    using StageGate = std::function<void(ProgressStage stage)>;
    void SetStageGate(StageGate gate) { stageGate_ = std::move(gate); }

    int Count() const { return static_cast<int>(items_.size()); }
    const PreparedItem& Item(int index) const { return items_[index]; }
    std::vector<QueueItem> Items() const;

signals:
    void ItemChanged(int index); // its state, percentage or partial output
    void ItemEnded(int index);   // checked and refused, or run to its end
    void CheckDone();
    void RunDone();

private:
    enum class Phase { Idle, Checking, Running };

    void StartMore();
    bool CanStart(int index) const;
    void StartCheck(int index);
    void StartRun(int index);
    void OnFinished(JobId id, const Outcome& outcome);
    void OnPosition(JobId id, int position);
    // The writer of the item that `run` belongs to opened its temporary output.
    void OnTemporary(const ConversionResult* run, const QString& temporary);

    ToolPaths tools_;
    ItemWorkPlace place_;
    JobRunner runner_;
    std::vector<PreparedItem> items_;
    std::vector<bool> stopAsked_;
    std::map<JobId, int> running_; // job -> item
    std::map<JobId, std::shared_ptr<PreparedItem>> checks_;
    std::map<JobId, std::shared_ptr<ConversionResult>> results_;
    std::vector<int> pending_; // items to start, in order
    Phase phase_ = Phase::Idle;
    int checksAtOnce_ = 1;
    QueueParallelism parallelism_;
    StageGate stageGate_;
};
