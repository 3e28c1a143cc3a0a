/*
 * Drives a list of queue items through two phases, checking and then running, as jobs on one
 * JobRunner. Check and Run fill pending_, StartMore moves indexes from there into running_ while
 * CanStart allows it, and OnFinished takes a job's result over and calls StartMore again, until
 * both are empty and the phase's closing signal goes out. A job works on copies and writes into a
 * shared result found by its job id in checks_ or results_, so items_ is not touched from the
 * worker. Run needs the outcomes that Check left behind.
 */
#include "engine/queue/queuerunner.h"

#include "engine/base/gatedprogress.h"
#include "engine/job/conversionjob.h"
#include "engine/media/sourceload.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

QueueParallelism AutoParallelism(int cores) {
    // A core count of 0 or less is taken as 1. With 8 cores this gives 8 items and 2 heavy ones;
    // with 2 cores, 2 items and 1 heavy one, since 2 / 4 is 0 and is raised to 1.
    cores = std::max(1, cores);
    return {cores, std::max(1, cores / 4)};
}

QueueParallelism FixedParallelism(int items, int cores) {
    // The heavy limit never exceeds the asked number of items: 3 items on 16 cores allow min(3, 4)
    // = 3 heavy ones, 8 items on 8 cores allow 2. Both limits stay at least 1, or nothing could
    // start.
    return {std::max(1, items), std::max(1, std::min(items, std::max(1, cores) / 4))};
}

bool MayStartBeside(const QueueParallelism& parallelism, int running, int heavyRunning,
                    bool heavy) {
    return running < parallelism.items && (!heavy || heavyRunning < parallelism.heavyItems);
}

QueueRunner::QueueRunner(ToolPaths tools, ItemWorkPlace place, QObject* parent)
    : QObject(parent), tools_(std::move(tools)), place_(std::move(place)) {
    connect(&runner_, &JobRunner::Finished, this, &QueueRunner::OnFinished);
    connect(&runner_, &JobRunner::Position, this,
            [this](JobId id, int position, int) { OnPosition(id, position); });
}

QueueRunner::~QueueRunner() {
    // The job functions of StartRun capture this, so the stop is asked for while the members still
    // exist.
    runner_.StopAll();
}

void QueueRunner::Check(std::vector<QueueItem> items, int checksAtOnce) {
    items_.clear();
    for (QueueItem& item : items) {
        PreparedItem prepared;
        prepared.item = std::move(item);
        // Starts as a failure that a finished check replaces. An item stopped before its check
        // began keeps it, and Run then passes it over.
        prepared.outcome = Outcome::Failure(QStringLiteral("not checked"));
        items_.push_back(std::move(prepared));
    }
    stopAsked_.assign(items_.size(), false);
    checksAtOnce_ = std::max(1, checksAtOnce);
    pending_.clear();
    for (int i = 0; i < Count(); ++i) {
        pending_.push_back(i);
    }
    phase_ = Phase::Checking;
    // With no items this emits CheckDone at once, before Check returns.
    StartMore();
}

void QueueRunner::Run(QueueParallelism parallelism) {
    parallelism_ = parallelism;
    pending_.clear();
    for (int i = 0; i < Count(); ++i) {
        // A stop asked for after the check passed but before Run still holds, because stopAsked_
        // is cleared only by Check.
        if (items_[i].outcome && items_[i].item.state == QueueState::Waiting && !stopAsked_[i]) {
            pending_.push_back(i);
        }
    }
    phase_ = Phase::Running;
    StartMore();
}

void QueueRunner::StopItem(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    // Remembered even when the item is already running: OnFinished reads it to tell a stop from a
    // failure.
    stopAsked_[index] = true;
    if (const auto waiting = std::find(pending_.begin(), pending_.end(), index);
        waiting != pending_.end()) {
        pending_.erase(waiting);
        // While checking, a removed item gets no signal here; the loop at the end of the phase in
        // StartMore emits its ItemEnded.
        if (phase_ == Phase::Running) {
            items_[index].item.state = QueueState::Stopped;
            items_[index].item.reason = QStringLiteral("stopped before it ran");
            items_[index].work.reset();
            emit ItemChanged(index);
            emit ItemEnded(index);
        }
    }
    for (const auto& [id, item] : running_) {
        if (item == index) {
            runner_.Stop(id);
        }
    }
    // Taking out the last pending item may end the phase, and only StartMore notices that.
    StartMore();
}

void QueueRunner::StopAll() {
    // A copy, because StopItem erases from pending_. Its StartMore may also start a later index of
    // this list, which StopItem then finds in running_ and stops there.
    const std::vector<int> pending = pending_;
    for (int index : pending) {
        StopItem(index);
    }
    std::vector<int> running;
    for (const auto& [id, item] : running_) {
        running.push_back(item);
    }
    for (int index : running) {
        StopItem(index);
    }
}

std::vector<QueueItem> QueueRunner::Items() const {
    std::vector<QueueItem> items;
    for (const PreparedItem& prepared : items_) {
        items.push_back(prepared.item);
    }
    return items;
}

bool QueueRunner::CanStart(int index) const {
    if (phase_ == Phase::Checking) {
        return static_cast<int>(running_.size()) < checksAtOnce_;
    }
    // Counted afresh from running_ on each call, so there is no separate counter to keep in step.
    const auto heavy = std::count_if(running_.begin(), running_.end(), [this](const auto& run) {
        return IsExtractionHeavy(items_[run.second]);
    });
    return MayStartBeside(parallelism_, static_cast<int>(running_.size()), static_cast<int>(heavy),
                          IsExtractionHeavy(items_[index]));
}

void QueueRunner::StartMore() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Only an early way out of the scan, using the larger of both phases' limits; CanStart
        // applies the limit of the current phase.
        if (static_cast<int>(running_.size()) >= std::max(checksAtOnce_, parallelism_.items)) {
            break;
        }
        const int index = *it;
        if (!CanStart(index)) {
            // With limits of 4 items and 1 heavy one, and heavy, heavy, light pending, the first
            // and third start and the second waits for a later call.
            ++it; // a light item behind a heavy one may go first
            continue;
        }
        it = pending_.erase(it);
        phase_ == Phase::Checking ? StartCheck(index) : StartRun(index);
    }
    if (running_.empty() && pending_.empty()) {
        const Phase ended = phase_;
        // Set before the signals go out, so a slot on CheckDone can call Run without its new phase
        // being overwritten here.
        phase_ = Phase::Idle;
        if (ended == Phase::Checking) {
            // Needs the whole list, so it waits for the last check; refusals it adds are then
            // signalled by the loop below with the others.
            RefuseSharedOutputs(items_);
            for (int i = 0; i < Count(); ++i) {
                if (!items_[i].outcome) {
                    emit ItemEnded(i);
                }
            }
            emit CheckDone();
        } else if (ended == Phase::Running) {
            emit RunDone();
        }
    }
}

void QueueRunner::StartCheck(int index) {
    auto result = std::make_shared<PreparedItem>();
    const QueueItem item = items_[index].item;
    const ToolPaths tools = tools_;
    const ItemWorkPlace place = place_;
    // The lambda takes copies and fills only the shared result, which this object reads after the
    // job has ended.
    const JobId id = runner_.Start([result, item, tools, place](JobContext& job) {
        *result = PrepareQueueItem(item, tools, place, job.Stop());
        return result->outcome;
    });
    running_[id] = index;
    // The result is taken over when the check's job has ended (OnFinished).
    checks_[id] = result;
}

void QueueRunner::StartRun(int index) {
    PreparedItem& prepared = items_[index];
    auto result = std::make_shared<ConversionResult>();
    const ConvertParams params = prepared.item.job;
    const MediaInfo media = prepared.media;
    const ToolPaths paths = prepared.work->Paths();
    const ThumbnailChoice thumbnail =
        prepared.item.thumbnail ? ThumbnailChoice::Write : ThumbnailChoice::Skip;
    const bool decodeThumbnail = prepared.thumbnailPending;
    const JobId id = runner_.Start([this, result, params, media, paths, thumbnail, decodeThumbnail,
                                    gate = stageGate_](JobContext& job) {
        MediaInfo current = media;
        // The thumbnail's decode runs beside the writer; the commit waits for it.
        std::optional<PendingLoad> pending;
        SourceWait wait;
        if (decodeThumbnail) {
            pending.emplace(params.sourcePath, paths, media, job.Stop());
            // pending is declared outside the if so that it lives until RunConversion, which is
            // handed the wait made from it, has returned.
            wait = MovieDecodeWait(*pending, params.sourcePath, current);
        }
        GatedProgress progress(job.Progress(), gate);
        WriterContext context{current, paths, progress, 0, job.Stop()};
        context.temporaryOpened = [this, &job, result](const QString& temporary) {
            // The job's id is not known while this lambda is built, so the address of the result
            // identifies the run. The posted call holds the shared pointer, so that address cannot
            // pass to another run meanwhile.
            job.Post([this, result, temporary] { OnTemporary(result.get(), temporary); });
        };
        *result = RunConversion(params, context, thumbnail, wait);
        return result->outcome;
    });
    running_[id] = index;
    results_[id] = result;
    prepared.item.state = QueueState::Running;
    prepared.item.percent = 0;
    emit ItemChanged(index);
}

void QueueRunner::OnTemporary(const ConversionResult* run, const QString& temporary) {
    for (const auto& [id, result] : results_) {
        // A call that arrives after the run has ended finds no entry and changes nothing.
        if (result.get() == run && running_.contains(id)) {
            const int index = running_[id];
            items_[index].item.partialPath = temporary;
            emit ItemChanged(index);
            return;
        }
    }
}

void QueueRunner::OnPosition(JobId id, int position) {
    const auto run = running_.find(id);
    // Positions of checks are dropped here, since only conversions have an entry in results_.
    if (run == running_.end() || !results_.contains(id)) {
        return;
    }
    QueueItem& item = items_[run->second].item;
    // Positions count in thousandths: 437 gives 43 percent. Several positions share one percent,
    // and the signal goes out only when that changes.
    const int percent = std::clamp(position / 10, 0, 100);
    if (percent != item.percent) {
        item.percent = percent;
        emit ItemChanged(run->second);
    }
}

void QueueRunner::OnFinished(JobId id, const Outcome& outcome) {
    const auto run = running_.find(id);
    if (run == running_.end()) {
        return;
    }
    const int index = run->second;
    // Freed before StartMore below, which counts running_ to see whether another item fits.
    running_.erase(run);
    PreparedItem& prepared = items_[index];
    if (const auto check = checks_.find(id); check != checks_.end()) {
        prepared = std::move(*check->second);
        checks_.erase(check);
        // A check that failed on its own keeps its own reason even if a stop was asked for.
        if (stopAsked_[index] && prepared.outcome) {
            prepared.outcome = Outcome::Failure(QStringLiteral("stopped before it ran"));
            prepared.item.state = QueueState::Stopped;
            prepared.item.reason = prepared.outcome.detail;
            prepared.work.reset();
        }
        emit ItemChanged(index);
    } else if (const auto done = results_.find(id); done != results_.end()) {
        const ConversionResult result = *done->second;
        results_.erase(done);
        QueueItem& item = prepared.item;
        // Success is tested first: an item that completed before its stop took effect is done, not
        // stopped.
        if (outcome) {
            item.state = QueueState::Done;
            item.percent = 100;
            item.sizeBytes = QFileInfo(item.job.outputPath).size();
            item.reason.clear();
        } else if (stopAsked_[index] || result.stopped) {
            item.state = QueueState::Stopped;
            item.reason = QStringLiteral("stopped while it ran");
        } else {
            item.state = QueueState::Failed;
            item.reason = outcome.detail;
        }
        item.partialPath.clear();
        // Drops the run's hold on the item's work folder; a finished item does not need it again.
        prepared.work.reset();
        emit ItemChanged(index);
        emit ItemEnded(index);
    }
    StartMore();
}
