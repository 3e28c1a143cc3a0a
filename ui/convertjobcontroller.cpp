/*
 * Runs one load or conversion at a time on a worker and reports it to the view. A job gets copies
 * of what it needs, posts its result back to the controller and then returns; Finished leads to
 * LoadEnded or ConversionEnded, which read that result. The state goes from Idle through Loading
 * and Previewing, or through Converting, back to Idle, with Stopping in between when a stop is
 * asked. job_ names the job in force, 0 for none, and signals with another id are dropped. A load
 * that fails puts the earlier source back, and a conversion asked for during a load waits for its
 * good end.
 */
#include "ui/convertjobcontroller.h"

#include "engine/base/filehelpers.h"
#include "engine/base/gatedprogress.h"
#include "engine/base/outputpathcheck.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/job/formatwriters.h"
#include "engine/job/textjob.h"
#include "engine/media/loadwatcher.h"
#include "engine/picture/thumbnailbmp.h"
#include "engine/text/textclip.h"
#include "texts/boardcodepage.h"
#include "texts/settings.h"
#include "ui/convertform.h"
#include "ui/outputname.h"

#include <QEventLoop>

#include <utility>

namespace {

// Follows a load on its worker: what it sees goes to the controller's thread, and the load
// ends as cancelled once the job's stop is asked.
class LoadRelay final : public LoadWatcher {
public:
    using Begins = std::function<void(const MediaInfo&, const QString&, int)>;
    using Arrived = std::function<void(int)>;
    LoadRelay(JobContext& job, Begins begins, Arrived arrived)
        : job_(job), begins_(std::move(begins)), arrived_(std::move(arrived)) {}

    void LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) override {
        // The callback and arguments are copied into the posted call, because the relay and the
        // references it was handed may be gone when the call runs.
        job_.Post([begins = begins_, media, folder, promisedFrames] {
            begins(media, folder, promisedFrames);
        });
    }
    void FramesArrived(int available) override {
        job_.Post([arrived = arrived_, available] { arrived(available); });
    }
    // The load has to ask; nothing interrupts it from outside.
    bool CancelRequested() override { return job_.Stop().StopRequested(); }

private:
    JobContext& job_;
    Begins begins_;
    Arrived arrived_;
};

} // namespace

ConvertJobController::ConvertJobController(const ToolPaths& paths, MediaInfo& media,
                                           ConvertForm& form, ConvertJobView& view, QObject* parent)
    : QObject(parent), paths_(paths), media_(media), form_(form), view_(view) {
    // The id test, repeated in each handler, keeps a late signal of an earlier job from moving the
    // progress of the next.
    connect(&runner_, &JobRunner::Progress, this, [this](JobId id, ProgressStage stage, int pct) {
        if (id == job_) {
            view_.Progress().SetStage(stage, pct);
        }
    });
    connect(&runner_, &JobRunner::Position, this, [this](JobId id, int position, int ceiling) {
        if (id == job_) {
            view_.Progress().SetProgress(position, ceiling);
        }
    });
    connect(&runner_, &JobRunner::Creep, this, [this](JobId id, int intervalMs) {
        if (id != job_) {
            return;
        }
        if (intervalMs > 0) {
            view_.Progress().StartProgressCreep(intervalMs);
        } else {
            view_.Progress().StopProgressCreep();
        }
    });
    // The signal's outcome is not used, since the posted result carries more.
    connect(&runner_, &JobRunner::Finished, this,
            [this](JobId id, const Outcome&) { OnFinished(id); });
}

ConvertJobController::~ConvertJobController() = default;

void ConvertJobController::SetState(State state) {
    if (state_ == state) {
        return;
    }
    // The view hears only of crossings between idle and busy. Loading to Previewing, for instance,
    // emits StateChanged without ShowBusy. The new state is stored first, so that code called from
    // either already sees it.
    const bool wasIdle = state_ == State::Idle;
    state_ = state;
    if (wasIdle) {
        view_.ShowBusy(true);
    } else if (state == State::Idle) {
        view_.ShowBusy(false);
    }
    emit StateChanged(state);
}

void ConvertJobController::SetText(std::optional<TextDesign> text) {
    // While busy the text must stay put: an undone load writes the earlier one back over it.
    if (!Busy()) {
        text_ = std::move(text);
    }
}

void ConvertJobController::Load(const QString& path) {
    if (Busy() || path.isEmpty()) {
        return;
    }
    // Taken before anything changes; LoadEnded restores from these two when the load fails.
    previousJob_ = form_.Job();
    previousText_ = std::exchange(text_, std::nullopt);
    form_.Job().sourcePath = path;
    // A movie is assumed until LoadEnded learns the real kind.
    form_.SetSourceKind(false);
    // This flag, not the state, tells OnFinished which job ended, because Stopping looks the same
    // for both.
    loading_ = true;
    begun_ = false;
    convertPending_ = false;
    // Cleared so that a null pointer in LoadEnded means this load delivered nothing.
    load_.reset();
    SetState(State::Loading);
    view_.ShowLoadStarts();
    const auto begins = [this](const MediaInfo& media, const QString& folder, int promised) {
        OnLoadBegins(media, folder, promised);
    };
    const auto arrived = [this](int available) {
        // Drops calls that arrive before the preview began or after the load ended.
        if (loading_ && begun_) {
            view_.ShowFramesArrived(available);
        }
    };
    // The path and tool paths are captured by value for the worker; the controller's members are
    // changed only inside posted calls.
    job_ = runner_.Start([this, path, paths = paths_, begins, arrived](JobContext& job) {
        LoadRelay relay(job, begins, arrived);
        auto load = std::make_shared<SourceLoad>(
            LoadSource(path, paths, job.Progress(), LoadScope::AllFrames, &relay, job.Stop()));
        // Posted before the function returns, because LoadEnded expects load_ to be set when
        // Finished arrives.
        job.Post([this, load] { load_ = load; });
        return load->outcome;
    });
}

void ConvertJobController::OnLoadBegins(const MediaInfo& media, const QString& folder,
                                        int promisedFrames) {
    if (!loading_) {
        return;
    }
    begun_ = true;
    // The crop starts as the whole preview and may be redrawn while frames still arrive.
    form_.Job().crop = {0, 0, static_cast<std::uint32_t>(media.previewWidth),
                        static_cast<std::uint32_t>(media.previewHeight)};
    // A stop may already have been asked, and Stopping must not be turned back into Previewing.
    if (state_ == State::Loading) {
        SetState(State::Previewing);
    }
    view_.ShowLoadBegins(media, folder, promisedFrames);
}

// The output gets the format's extension, and the overwrite question names the thumbnail
// beside it too (a picture there that is no thumbnail is kept, not replaced).
FileRequest ConvertJobController::SaveRequestFor(const ConversionPlan& plan,
                                                 const QString& folder) {
    const BoardFormat format = plan.format->format;
    return {QString::fromLatin1(plan.format->saveTitle),
            folder,
            plan.suggestedFileName,
            NameFiltersOf(QString::fromLatin1(plan.format->saveFilter)),
            [format](const QString& chosen) { return OutputNameFor(chosen, format); },
            [](const QString& output) {
                // Names the thumbnail only when a file there is recognised as one, so the question
                // lists just what would be replaced.
                const QString thumbnail = ThumbnailPathFor(output);
                return IsThumbnailBmp(thumbnail) ? QStringList{thumbnail} : QStringList{};
            }};
}

void ConvertJobController::Convert() {
    // Tested before Busy, since a load is busy as well and the request would be lost.
    if (Loading()) {
        convertPending_ = true; // runs once the load has ended well
        return;
    }
    if (Busy() || !view_.TakeAllFields()) {
        return;
    }
    // A text comes before the path test because its job has no source path.
    if (text_) {
        ConvertText();
        return;
    }
    if (form_.Job().sourcePath.isEmpty()) {
        view_.ShowNoSource();
        return;
    }
    // Busy from here on, so that events handled while the Save dialog is open cannot start a
    // second job or a load.
    SetState(State::Converting);
    // The source and the format first, then every value of the job, before the Save dialog.
    const ConversionPlan plan = PlanConversion(form_.Job());
    // CheckJob runs only after a good plan, and plan.format is read only once both have passed.
    const Outcome checked = plan.outcome ? CheckJob(form_.Job(), media_) : plan.outcome;
    if (!checked) {
        SetState(State::Idle);
        view_.ShowRefusal(checked.messageId);
        return;
    }
    const BoardFormat format = plan.format->format;
    const QString output =
        ChooseOutput(SaveRequestFor(plan, outputFolder_), format, form_.Job().sourcePath);
    // ChooseOutput has already set the window idle and shown the reason.
    if (output.isEmpty()) {
        return;
    }
    // A copy of the job as it starts; later edits in the form change neither the run nor what
    // ConversionEnded reports.
    running_ = form_.Job();
    running_.outputPath = output;
    loading_ = false;
    // An old result must not be taken for this job's if none arrives.
    conversion_.reset();
    view_.ShowConversionStarts();
    job_ = runner_.Start([this, params = running_, media = media_, paths = paths_,
                          writer = WriterOf(format), gate = stageGate_](JobContext& job) {
        GatedProgress progress(job.Progress(), gate);
        const WriterContext context{media, paths, progress, 0, job.Stop()};
        auto result = std::make_shared<ConversionResult>(RunConversion(params, context, writer));
        job.Post([this, result] { conversion_ = result; });
        return result->outcome;
    });
}

std::shared_ptr<const FrameSource> ConvertJobController::TextFrames(Outcome* why) const {
    const ConvertParams job = MadeFramesParams(form_.Job());
    // Each check runs only if the one before passed, so the clip is not built for a board that
    // exceeds the limits.
    Outcome checked =
        text_ ? CheckModuleLimit(job)
              : Outcome::Failure(QStringLiteral("no text is the source"), MessageId::SourceMissing);
    if (checked) {
        checked = CheckBoardSides(job);
    }
    std::shared_ptr<const TextClip> clip;
    if (checked) {
        const BoardGeometry board = BoardGeometryOf(job);
        clip = std::make_shared<const TextClip>(
            *text_, QSize(int(board.boardWidth), int(board.boardHeight)), job.fps,
            FormatFor(job).source == SourceKind::Movie);
        checked = clip->Status();
        // The id is set for a good status too; ConvertText reads it only after a failure.
        checked.messageId = MessageId::ConversionFailed;
    }
    // Callers that need no reason may pass null.
    if (why) {
        *why = checked;
    }
    return checked ? clip : nullptr;
}

void ConvertJobController::ConvertText() {
    SetState(State::Converting);
    const ConvertParams job = MadeFramesParams(form_.Job());
    const BoardFormatInfo& format = FormatFor(job);
    Outcome checked;
    const std::shared_ptr<const FrameSource> clip = TextFrames(&checked);
    if (checked) {
        // The media description is made from the clip, as media_ still describes the last loaded
        // file.
        checked = CheckJob(job, MadeFramesMedia(*clip, job.fps));
    }
    if (!checked) {
        SetState(State::Idle);
        view_.ShowRefusal(checked.messageId);
        return;
    }
    const BoardFormat chosen = format.format;
    const FileRequest request{QString::fromLatin1(format.saveTitle),
                              outputFolder_,
                              QStringLiteral("text") + QLatin1String(format.extension),
                              NameFiltersOf(QString::fromLatin1(format.saveFilter)),
                              [chosen](const QString& name) { return OutputNameFor(name, chosen); },
                              [](const QString& output) {
                                  const QString thumbnail = ThumbnailPathFor(output);
                                  return IsThumbnailBmp(thumbnail) ? QStringList{thumbnail}
                                                                   : QStringList{};
                              }};
    // The empty source path says that no source file has to be kept from being overwritten.
    const QString output = ChooseOutput(request, chosen, {});
    if (output.isEmpty()) {
        return;
    }
    running_ = job;
    running_.outputPath = output;
    loading_ = false;
    conversion_.reset();
    view_.ShowConversionStarts();
    // The shared pointer in the capture keeps the frames alive on the worker after this method
    // returns.
    job_ = runner_.Start(
        [this, params = running_, clip, paths = paths_, gate = stageGate_](JobContext& context) {
            GatedProgress progress(context.Progress(), gate);
            auto result = std::make_shared<ConversionResult>(
                RunMadeFramesConversion(params, *clip, paths, progress, context.Stop()));
            context.Post([this, result] { conversion_ = result; });
            return result->outcome;
        });
}

// The Save dialog and the checks of its answer before any job starts: neither the source nor a
// device, FIFO or folder is ever written over, and a folder that takes no new file is found
// before the job, not after its encode. Empty, with the window idle again, when the operator
// cancelled or the output was refused.
QString ConvertJobController::ChooseOutput(const FileRequest& request, BoardFormat format,
                                           const QString& sourcePath) {
    const QString output = AskBoardOutput(request, format);
    if (output.isEmpty()) {
        // A cancelled dialog is shown as a stopped conversion. It is given the form's job because
        // running_ is not filled until an output is chosen.
        ConversionResult cancelled;
        cancelled.stopped = true;
        view_.ShowConversion(form_.Job(), cancelled);
        SetState(State::Idle);
        return {};
    }
    Outcome check = CheckOutputPath(sourcePath, output);
    if (check) {
        check = CheckOutputFolder(output); // only for a path that may be written
    }
    if (!check) {
        // Idle comes before the message, so the window is already usable when the refusal is
        // shown.
        SetState(State::Idle);
        view_.ShowRefusal(check.messageId);
        return {};
    }
    // Remembered only for an accepted output: "D:/out/a.bin" has 12 characters, less 5 and 1
    // leaves "D:/out".
    outputFolder_ = output.left(output.size() - FileNameOfPath(output).size() - 1);
    return output;
}

// The Save dialog. A movie goes on the USB stick under its name, which the scenario gives the
// board in its code page: a name that the code page cannot take is warned of, with a name it can
// read offered in the dialog again.
QString ConvertJobController::AskBoardOutput(FileRequest request, BoardFormat format) {
    const QString output = view_.AskOutput(request);
    // Stills skip the name check.
    if (IsStillFormat(format)) {
        return output;
    }
    const BoardCodePage codePage = BoardCodePageInForce(*OpenClipvaneSettings());
    const QString name = FileNameOfPath(output);
    const QString readable = BoardReadableName(name, codePage);
    // The question is asked only for a chosen name that would change; an empty answer, a readable
    // name or a declined offer returns the first choice as it is.
    if (output.isEmpty() || readable == name ||
        !view_.AskBoardReadableName(name, readable, BoardCodePageName(codePage))) {
        return output;
    }
    request.folder = output.left(output.size() - name.size() - 1);
    request.fileName = readable;
    // The second answer is final and its name is not checked again.
    return view_.AskOutput(request);
}

void ConvertJobController::Stop() {
    // With no job there is nothing to stop, which includes the time the Save dialog is open. A
    // repeated request is dropped.
    if (job_ == 0 || state_ == State::Stopping) {
        return;
    }
    // Set first so that the job's end is seen as stopped; the state stays until OnFinished.
    SetState(State::Stopping);
    runner_.Stop(job_);
}

void ConvertJobController::WaitUntilIdle() {
    // One turn may not be enough: LoadEnded goes idle, which quits the loop, and may then start
    // the pending conversion, so Busy is tested again. The connection ends with its loop.
    while (Busy()) {
        QEventLoop loop;
        connect(this, &ConvertJobController::StateChanged, &loop, [&loop](State state) {
            if (state == State::Idle) {
                loop.quit();
            }
        });
        loop.exec();
    }
}

void ConvertJobController::OnFinished(JobId id) {
    if (id != job_) {
        return;
    }
    // Cleared before the handlers run, because LoadEnded may call Convert, whose new id would
    // otherwise be wiped out.
    job_ = 0;
    if (loading_) {
        LoadEnded();
    } else {
        ConversionEnded();
    }
}

void ConvertJobController::LoadEnded() {
    // A missing result counts as stopped, which is why load_ can be read without a test in the
    // refusal below.
    const bool stopped = state_ == State::Stopping || !load_ || load_->cancelled;
    loading_ = false;
    // A load that ended well is kept even if a stop came too late.
    if (load_ && load_->outcome) {
        media_ = load_->media;
        form_.SetSourceKind(load_->sourceIsImage);
        // With a preview begun, the crop is already set and may have been redrawn, so it is left
        // alone.
        if (!begun_) {
            form_.Job().crop = {0, 0, static_cast<std::uint32_t>(media_.previewWidth),
                                static_cast<std::uint32_t>(media_.previewHeight)};
        }
        view_.ShowLoaded(begun_);
        // Convert turns back while busy, so idle has to come first; the exchange makes the request
        // run once.
        SetState(State::Idle);
        if (std::exchange(convertPending_, false)) {
            Convert();
        }
        return;
    }
    // Nothing of the new source stays, whether it was stopped or refused; a crop drawn on its
    // frames goes with them.
    convertPending_ = false;
    if (begun_) {
        form_.Job().crop = previousJob_.crop;
    }
    // Only the source's own values go back, not the whole earlier job, so other fields edited
    // during the load keep their new values.
    form_.Job().sourcePath = previousJob_.sourcePath;
    form_.Job().format = previousJob_.format;
    text_ = previousText_;
    view_.ShowLoadUndone(begun_);
    SetState(State::Idle);
    if (!stopped) {
        // A refusal without a message of its own is shown as an unsupported format.
        const MessageId message = load_->outcome.messageId != MessageId::None
                                      ? load_->outcome.messageId
                                      : MessageId::UnsupportedFormat;
        view_.ShowLoadRefused(message);
    }
}

void ConvertJobController::ConversionEnded() {
    ConversionResult result = conversion_ ? *conversion_ : ConversionResult{};
    if (!conversion_ || state_ == State::Stopping) {
        // After a stop, a failed outcome counts as stopped and raises no error, while a conversion
        // that still succeeded is shown as a success.
        result.stopped = result.stopped || !result.outcome;
    }
    view_.ShowConversion(running_, result);
    SetState(State::Idle);
    // The view gets every ending through ShowConversion; only a real failure adds a message, once
    // the window is idle.
    if (!result.stopped && !result.outcome) {
        view_.ShowFailure(result.outcome.messageId != MessageId::None ? result.outcome.messageId
                                                                      : MessageId::ConversionFailed,
                          result.outcome.detail);
    }
}
