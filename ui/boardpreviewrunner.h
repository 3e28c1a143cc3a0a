#pragma once

#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/job/boardpreviewjob.h"
#include "engine/media/mediainfo.h"

#include <QObject>

#include <memory>
#include <optional>

class QThread;

// Runs the board preview job on a worker thread, one at a time. A request made while one runs
// replaces any waiting request and the running one's result: only the newest is delivered.
class BoardPreviewRunner final : public QObject {
    Q_OBJECT
public:
    explicit BoardPreviewRunner(QObject* parent = nullptr);
    // Waits for a running job.
    ~BoardPreviewRunner() override;

    void Request(const ConvertParams& params, const MediaInfo& media, const ToolPaths& paths);
    bool Busy() const { return worker_ != nullptr; }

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
    };
    void Start(Job job);
    void OnWorkerFirstFrame(const std::shared_ptr<BoardMovie>& sofar);
    void OnWorkerDone(const std::shared_ptr<BoardPreviewResult>& result);

    QThread* worker_ = nullptr;
    std::optional<Job> waiting_;
};
