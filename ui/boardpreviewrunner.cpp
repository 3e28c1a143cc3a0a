/*
 * Runs board previews one after another and delivers only the newest request. A new request waits
 * in `waiting_` while the running trial is stopped, and OnJobFinished starts it. The members are
 * changed on the runner's own thread; the job reaches them through posts.
 */
#include "ui/boardpreviewrunner.h"

#include <utility>

BoardPreviewRunner::BoardPreviewRunner(QObject* parent) : QObject(parent) {
    connect(&jobs_, &JobRunner::Finished, this,
            [this](JobId id, const Outcome&) { OnJobFinished(id); });
}

BoardPreviewRunner::~BoardPreviewRunner() = default;

void BoardPreviewRunner::Request(const ConvertParams& params, const MediaInfo& media,
                                 const ToolPaths& paths,
                                 std::shared_ptr<const FrameSource> frames) {
    Job job{params, media, paths, std::move(frames)};
    if (running_ != 0) {
        // Overwrites an earlier waiting request, so at most one is ever queued.
        waiting_ = std::move(job);
        dropRunning_ = true;
        jobs_.Stop(running_);
        return;
    }
    Start(std::move(job));
}

void BoardPreviewRunner::Stop() {
    waiting_.reset();
    if (running_ != 0) {
        dropRunning_ = true;
        jobs_.Stop(running_);
    }
}

// One trial runs at a time and the next starts after its Finished, so every post that arrives
// belongs to the running one.
void BoardPreviewRunner::Start(Job job) {
    dropRunning_ = false;
    result_.reset();
    running_ = jobs_.Start([this, job = std::move(job)](JobContext& context) {
        const BoardMovieStart onFirstFrame = [this, &context](const BoardMovie& sofar) {
            // Copied, because the post runs later, when the job may have moved on with its movie.
            auto first = std::make_shared<BoardMovie>(sofar);
            context.Post([this, first] { OnFirstFrame(first); });
        };
        auto result = std::make_shared<BoardPreviewResult>(RunBoardPreview(
            job.params, job.media, job.paths, {}, onFirstFrame, context.Stop(), job.frames));
        // Posted before the job returns, so that `result_` is filled when OnJobFinished looks for
        // it.
        context.Post([this, result] { result_ = result; });
        return result->outcome;
    });
}

void BoardPreviewRunner::OnFirstFrame(const std::shared_ptr<BoardMovie>& sofar) {
    if (!dropRunning_) {
        emit FirstFrame(sofar);
    }
}

void BoardPreviewRunner::OnJobFinished(JobId id) {
    if (id != running_) {
        return;
    }
    // Cleared before Finished is emitted, so a slot sees Busy() as false and its Request starts at
    // once.
    running_ = 0;
    const std::shared_ptr<BoardPreviewResult> result = std::exchange(result_, nullptr);
    if (waiting_) {
        Job next = std::move(*waiting_);
        waiting_.reset();
        Start(std::move(next));
        return;
    }
    if (!dropRunning_ && result) {
        emit Finished(result);
    }
}
