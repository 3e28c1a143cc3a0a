/*
 * Hands board preview jobs to a worker thread and brings their results back to the runner's own
 * thread through queued calls. Request either starts a job or parks it in waiting_; OnWorkerDone
 * retires the thread, then starts the parked job or emits Finished.
 */
#include "ui/boardpreviewrunner.h"

#include <QThread>

BoardPreviewRunner::BoardPreviewRunner(QObject* parent) : QObject(parent) {
}

BoardPreviewRunner::~BoardPreviewRunner() {
    if (worker_ != nullptr) {
        worker_->wait();
        delete worker_;
    }
}

void BoardPreviewRunner::Request(const ConvertParams& params, const MediaInfo& media,
                                 const ToolPaths& paths) {
    Job job{params, media, paths};
    if (worker_ != nullptr) {
        waiting_ = std::move(job);
        return;
    }
    Start(std::move(job));
}

void BoardPreviewRunner::Start(Job job) {
    worker_ = QThread::create([this, job = std::move(job)] {
        const BoardMovieStart onFirstFrame = [this](const BoardMovie& sofar) {
            // The queued call runs later and on another thread, so it gets a copy of its own, kept
            // alive by the shared pointer.
            auto first = std::make_shared<BoardMovie>(sofar);
            QMetaObject::invokeMethod(
                this, [this, first] { OnWorkerFirstFrame(first); }, Qt::QueuedConnection);
        };
        auto result = std::make_shared<BoardPreviewResult>(
            RunBoardPreview(job.params, job.media, job.paths, {}, onFirstFrame));
        QMetaObject::invokeMethod(
            this, [this, result] { OnWorkerDone(result); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void BoardPreviewRunner::OnWorkerFirstFrame(const std::shared_ptr<BoardMovie>& sofar) {
    if (!waiting_) {
        emit FirstFrame(sofar);
    }
}

void BoardPreviewRunner::OnWorkerDone(const std::shared_ptr<BoardPreviewResult>& result) {
    // The queued call can arrive before the thread has quite ended, and a QThread must not be
    // deleted while it runs.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (waiting_) {
        Job next = std::move(*waiting_);
        waiting_.reset();
        Start(std::move(next));
        return;
    }
    emit Finished(result);
}
