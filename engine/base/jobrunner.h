#pragma once

#include "engine/base/outcome.h"
#include "engine/base/progress.h"
#include "engine/base/stoptoken.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QThread;

using JobId = quint64; // 0 is never a job

// What a running job may use, from its worker thread, while its work runs.
class JobContext {
public:
    virtual ~JobContext() = default;
    // The job's own stop: pass it to the job's tools (ToolLaunch::stop) and records.
    virtual StopToken Stop() const = 0;
    // Reaches the runner's thread as its Progress, Position and Creep signals.
    virtual ProgressSink& Progress() = 0;
    // Runs `onRunnerThread` on the runner's thread, in order with the job's progress and before
    // its Finished: the way to hand results to widgets.
    virtual void Post(std::function<void()> onRunnerThread) = 0;
};

// Runs long jobs (a source load, a conversion, the board preview, a USB write), each on a worker
// thread of its own with its own stop; a job's tools wait in the worker's event loop. Its
// methods and signals belong to the thread that made it (the user-interface thread); a job
// never touches widgets and never waits for that thread.
class JobRunner final : public QObject {
    Q_OBJECT
public:
    using Work = std::function<Outcome(JobContext& job)>;

    explicit JobRunner(QObject* parent = nullptr);
    // Stops every job and waits for them; their Finished is not emitted.
    ~JobRunner() override;

    JobId Start(Work work);
    // Asks the job to stop: its tools end, its loops give up, and it finishes (failed) soon.
    // Other jobs run on. Nothing happens for a job that is not running.
    void Stop(JobId id);
    void StopAll();
    // From Start until its Finished has been emitted.
    bool Running(JobId id) const;
    // Returns once every job has ended and its Finished has been emitted.
    void WaitAll();

signals:
    void Progress(JobId id, ProgressStage stage, int percent);
    void Position(JobId id, int position, int ceiling);
    // The job's bar starts to creep toward its ceiling every `intervalMs`; 0 stops the creep.
    void Creep(JobId id, int intervalMs);
    void Finished(JobId id, const Outcome& outcome);

private:
    class Context;
    struct Job {
        std::unique_ptr<Context> context;
        QThread* thread = nullptr;
    };

    void OnJobEnded(JobId id, const Outcome& outcome);
    void Join(Job& job);

    std::map<JobId, Job> jobs_;
    JobId lastId_ = 0;
};
