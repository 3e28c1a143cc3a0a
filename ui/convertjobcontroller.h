#pragma once

#include "engine/base/jobrunner.h"
#include "engine/base/messageid.h"
#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/job/conversionjob.h"
#include "engine/media/mediainfo.h"
#include "engine/media/sourceload.h"
#include "engine/queue/queueitem.h"
#include "engine/text/textdesign.h"
#include "widgets/prompts.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ConvertForm;

// What the job controller shows its jobs through: the converter window.
class ConvertJobView {
public:
    virtual ~ConvertJobView() = default;
    // Takes every field as Convert needs it; false when one was reported.
    virtual bool TakeAllFields() = 0;
    // The busy layout as a job starts (true), the idle one once it has ended.
    virtual void ShowBusy(bool busy) = 0;
    // Convert without a loaded source.
    virtual void ShowNoSource() = 0;
    // A refusal of a conversion, by its string-table message.
    virtual void ShowRefusal(MessageId message) = 0;
    // A conversion that ran and failed: its message, and the cause as the job found it (a
    // tool's own error line among them).
    virtual void ShowFailure(MessageId message, const QString& cause) {
        (void)cause;
        ShowRefusal(message);
    }
    // The Save dialog; empty when the operator cancelled.
    virtual QString AskOutput(const FileRequest& request) = 0;
    // The chosen output's name is one the board cannot read in `codePage`: true to choose again
    // with `offered` (a name it can read), false to keep `chosen`.
    virtual bool AskBoardReadableName(const QString& chosen, const QString& offered,
                                      const QString& codePage) = 0;
    virtual ProgressSink& Progress() = 0;

    // A load starts; the form holds the new source already.
    virtual void ShowLoadStarts() = 0;
    // The load's frames begin to arrive in `folder` (the form's crop is the whole preview).
    virtual void ShowLoadBegins(const MediaInfo& media, const QString& folder,
                                int promisedFrames) = 0;
    virtual void ShowFramesArrived(int available) = 0;
    // The load ended well: the media and the form hold the new source. `begun`: its frames
    // were on show while it loaded.
    virtual void ShowLoaded(bool begun) = 0;
    // The load failed or was stopped: the form holds the previous source again.
    virtual void ShowLoadUndone(bool begun) = 0;
    // A refused load's message (shown idle).
    virtual void ShowLoadRefused(MessageId message) = 0;

    // The bar of a conversion, before it runs.
    virtual void ShowConversionStarts() = 0;
    // The conversion ended: written, failed or stopped (`result.stopped`), still busy.
    virtual void ShowConversion(const ConvertParams& params, const ConversionResult& result) = 0;
};

// The converter window's jobs: a source load with the previous source given back when it fails
// or is stopped, and a conversion planned, checked, saved and run. Each runs on a job runner with
// a stop of its own; the form holds the values, the view shows what happens.
class ConvertJobController final : public QObject {
    Q_OBJECT
public:
    enum class State {
        Idle,
        Loading,    // a source load whose frames have not begun to arrive
        Previewing, // a source load whose frames play in the preview as they arrive
        Converting,
        Stopping, // the running job was asked to stop and has not ended yet
    };
    Q_ENUM(State)

    ConvertJobController(const ToolPaths& paths, MediaInfo& media, ConvertForm& form,
                         ConvertJobView& view, QObject* parent = nullptr);
    // Stops a running job and waits for it.
    ~ConvertJobController() override;

    State CurrentState() const { return state_; }
    bool Busy() const { return state_ != State::Idle; }
    bool Loading() const { return job_ != 0 && loading_; }
    bool StopRequested() const { return state_ == State::Stopping; }

    // Loads `path` (absolute, '/'-separated) as the new source; nothing while busy.
    void Load(const QString& path);
    // Takes the fields, plans and checks the job, asks for the output and runs it. During a
    // load it runs once the load has ended well. With a text as the source, the text is drawn
    // for the board and frame rate the fields hold and written in the format chosen.
    void Convert();
    // Makes a text the source instead of a file (nothing: none); a Load ends it. Idle only.
    void SetText(std::optional<TextDesign> text);
    const std::optional<TextDesign>& Text() const { return text_; }
    // The text drawn for the board, frame rate and format kind the form holds; null with `why`
    // set when there is no text or it cannot be drawn.
    std::shared_ptr<const FrameSource> TextFrames(Outcome* why = nullptr) const;
    // The job as a queue item, idle only: the fields taken, the source's job planned and
    // checked, its output named with the Save dialog starting in `folder` and checked as
    // Convert's is. None when there is no source, a value or the output was refused (each
    // shown) or the operator cancelled; the crop is the one drawn.
    std::optional<QueueItem> AskQueueItem(const QString& folder);
    // Asks the running job, and only it, to stop: a load ends as cancelled, a conversion
    // leaves nothing behind.
    void Stop();
    // Serves events until no job runs.
    void WaitUntilIdle();

    // Called on a conversion's worker after each stage it reports has been sent on; a test's
    // seam to hold the job at a known point. Unset: nothing.
    using StageGate = std::function<void(ProgressStage stage)>;
    void SetStageGate(StageGate gate) { stageGate_ = std::move(gate); }

    // The folder the Save dialog starts in; follows the last output.
    const QString& OutputFolder() const { return outputFolder_; }
    void SetOutputFolder(const QString& folder) { outputFolder_ = folder; }

signals:
    void StateChanged(ConvertJobController::State state);

private:
    void SetState(State state);
    void OnLoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames);
    void OnFinished(JobId id);
    void LoadEnded();
    void ConversionEnded();
    void ConvertText();
    QString ChooseOutput(const FileRequest& request, BoardFormat format, const QString& sourcePath);
    QString AskBoardOutput(FileRequest request, BoardFormat format);
    static FileRequest SaveRequestFor(const ConversionPlan& plan, const QString& folder);

    const ToolPaths& paths_;
    MediaInfo& media_;
    ConvertForm& form_;
    ConvertJobView& view_;
    JobRunner runner_;
    State state_ = State::Idle;
    JobId job_ = 0;
    bool loading_ = false;        // the running job is a load
    bool convertPending_ = false; // a Convert waits for the load
    bool begun_ = false;          // the load's frames are on show
    ConvertParams previousJob_;   // what a failed load gives back
    ConvertParams running_;       // the job a conversion writes
    std::shared_ptr<SourceLoad> load_;
    std::shared_ptr<ConversionResult> conversion_;
    QString outputFolder_;
    StageGate stageGate_;
    std::optional<TextDesign> text_;
    std::optional<TextDesign> previousText_; // what a failed load gives back
};
