#pragma once

#include "engine/base/jobrunner.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/job/boardpreviewjob.h"
#include "engine/media/mediainfo.h"

#include <QObject>

#include <memory>
#include <optional>

// Runs the board preview job on a job runner, one at a time, with a stop of its own: stopping
// it ends the trial's tools only, and a stop of any other job leaves it running. A request made
// while one runs stops the running one and replaces any waiting request: only the newest is
// delivered.
class BoardPreviewRunner final : public QObject {
    Q_OBJECT
public:
    explicit BoardPreviewRunner(QObject* parent = nullptr);
    // Stops a running job and waits for it.
    ~BoardPreviewRunner() override;

    // `frames`: a text's frames instead of the source (see RunBoardPreview).
    void Request(const ConvertParams& params, const MediaInfo& media, const ToolPaths& paths,
                 std::shared_ptr<const FrameSource> frames = {});
    // Stops the running trial and drops a waiting request; nothing is delivered for them.
    void Stop();
    bool Busy() const { return running_ != 0; }

signals:
    // On the thread of the runner, for the newest request: its first decoded picture (the
    // movie so far), then the whole result.
    void FirstFrame(const std::shared_ptr<BoardMovie>& sofar);
    void Finished(const std::shared_ptr<BoardPreviewResult>& result);

private:
    struct Job {
        ConvertParams params;
        MediaInfo media;
        ToolPaths paths;
        std::shared_ptr<const FrameSource> frames;
    };
    void Start(Job job);
    void OnFirstFrame(const std::shared_ptr<BoardMovie>& sofar);
    void OnJobFinished(JobId id);

    JobId running_ = 0;
    bool dropRunning_ = false; // the running trial's pictures and result are not delivered
    std::shared_ptr<BoardPreviewResult> result_; // the running trial's, once it has one
    std::optional<Job> waiting_;
    JobRunner jobs_; // last, so it stops and waits for the trial before the rest goes
};
