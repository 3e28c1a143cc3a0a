#include "engine/base/jobrunner.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

// A job's context: its stop, and a progress sink whose calls travel to the runner's thread.
class JobRunner::Context final : public JobContext, private ProgressSink {
public:
    Context(JobRunner* runner, JobId id) : runner_(runner), id_(id) {}

    StopToken Stop() const override { return stop_.Token(); }
    ProgressSink& Progress() override { return *this; }
    void Post(std::function<void()> onRunnerThread) override {
        QMetaObject::invokeMethod(runner_, std::move(onRunnerThread), Qt::QueuedConnection);
    }
    void RequestStop() { stop_.RequestStop(); }

private:
    void StartProgressCreep(int intervalMs) override {
        Post([r = runner_, id = id_, intervalMs] { emit r->Creep(id, intervalMs); });
    }
    void SetProgress(int position, int ceiling) override {
        Post([r = runner_, id = id_, position, ceiling] {
            emit r->Position(id, position, ceiling);
        });
    }
    void StopProgressCreep() override {
        Post([r = runner_, id = id_] { emit r->Creep(id, 0); });
    }
    void SetStage(ProgressStage stage, int percent) override {
        Post([r = runner_, id = id_, stage, percent] { emit r->Progress(id, stage, percent); });
    }

    JobRunner* runner_;
    JobId id_;
    StopSource stop_;
};

JobRunner::JobRunner(QObject* parent) : QObject(parent) {
    qRegisterMetaType<Outcome>();
    qRegisterMetaType<ProgressStage>();
    qRegisterMetaType<JobId>("JobId");
}

JobRunner::~JobRunner() {
    StopAll();
    for (auto& [id, job] : jobs_) {
        Join(job);
    }
    // Their last posts go with this object, unserved.
}

JobId JobRunner::Start(Work work) {
    const JobId id = ++lastId_;
    Job& job = jobs_[id];
    job.context = std::make_unique<Context>(this, id);
    Context* context = job.context.get();
    // The runner outlives the thread: it waits for it before it goes.
    job.thread = QThread::create([this, id, context, work = std::move(work)] {
        const Outcome outcome = work(*context);
        QMetaObject::invokeMethod(
            this, [this, id, outcome] { OnJobEnded(id, outcome); }, Qt::QueuedConnection);
    });
    job.thread->start();
    return id;
}

void JobRunner::Stop(JobId id) {
    if (const auto it = jobs_.find(id); it != jobs_.end()) {
        it->second.context->RequestStop();
    }
}

void JobRunner::StopAll() {
    for (auto& [id, job] : jobs_) {
        job.context->RequestStop();
    }
}

bool JobRunner::Running(JobId id) const {
    return jobs_.count(id) != 0;
}

void JobRunner::WaitAll() {
    // A Finished handler may start another job; that one is waited for too.
    while (!jobs_.empty()) {
        for (auto& [id, job] : jobs_) {
            job.thread->wait();
        }
        // Each ended job has posted its last calls; serve them, Finished last.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void JobRunner::Join(Job& job) {
    if (job.thread != nullptr) {
        job.thread->wait();
        delete job.thread;
        job.thread = nullptr;
    }
}

void JobRunner::OnJobEnded(JobId id, const Outcome& outcome) {
    const auto it = jobs_.find(id);
    if (it == jobs_.end()) {
        return;
    }
    Join(it->second);
    jobs_.erase(it);
    emit Finished(id, outcome);
}
