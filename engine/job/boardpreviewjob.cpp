/*
 * Makes a short trial conversion and decodes it again, so a board can be shown without the job's
 * own output being written. RunBoardPreview plans the job, points the output and temporary paths
 * into a private folder, limits a movie to its first seconds, then passes the trial to
 * RunConversion and reads the written file with LoadBoardMovie. The folder has to last until that
 * read is done.
 */
#include "engine/job/boardpreviewjob.h"

#include "engine/base/progress.h"
#include "engine/base/workfolder.h"
#include "engine/board/jobcheck.h"
#include "engine/job/conversionjob.h"
#include "engine/job/formatwriters.h"
#include "engine/job/textjob.h"

#include <QDir>

#include <algorithm>

int PreviewFrameCount(const MediaInfo& media, int seconds) {
    if (media.frameDurationMs <= 0) {
        return std::max(media.frameCount, 1);
    }
    // Rounds up, so a partly covered frame counts: 5 s at 33 ms gives 5032 / 33 = 152 frames.
    const int frames = (seconds * 1000 + media.frameDurationMs - 1) / media.frameDurationMs;
    // A slow clip still gets two frames: 10 frames of 6000 ms give 1 above, raised to 2 here. A
    // clip of one frame stays at 1.
    return std::max(std::min(media.frameCount, frames), std::min(media.frameCount, 2));
}

BoardPreviewResult RunBoardPreview(const ConvertParams& params, const MediaInfo& media,
                                   const ToolPaths& paths, const QString& workRoot,
                                   const BoardMovieStart& onFirstFrame, const StopToken& stop,
                                   std::shared_ptr<const FrameSource> frames) {
    BoardPreviewResult result;
    const ConvertParams job = frames ? MadeFramesParams(params) : params;
    const MediaInfo source = frames ? MadeFramesMedia(*frames, params.fps) : media;
    ConversionPlan plan;
    // Made frames have no source file for PlanConversion to check, so only the module limit is
    // tested.
    if (frames) {
        plan.format = &FormatFor(job);
        plan.outcome = CheckModuleLimit(job);
    } else {
        plan = PlanConversion(job);
    }
    if (!plan.outcome) {
        result.outcome = plan.outcome;
        return result;
    }
    const QString root = workRoot.isEmpty() ? QDir::tempPath() : workRoot;
    const WorkFolder work(root, QStringLiteral("clipvane-preview"));
    if (!work.IsValid()) {
        result.outcome = Outcome::Failure(work.ErrorString());
        return result;
    }
    const QString folder = work.Path();

    ConvertParams trial = job;
    trial.outputPath =
        folder + QStringLiteral("preview") + QString::fromLatin1(plan.format->extension);
    MediaInfo trialMedia = source;
    ToolPaths trialPaths = paths;
    // RunConversion empties clipTempFolder once the writer returns; with the caller's folder here,
    // the trial would delete work files that are not its own.
    trialPaths.clipTempFolder = folder + QStringLiteral("temp/");
    QDir().mkpath(trialPaths.clipTempFolder);
    if (!IsStillFormat(params.format)) {
        // The preview frames of those seconds, or the source read only that far.
        // Frames made for the board come at its own rate.
        trialMedia.frameCount =
            frames ? std::min(source.frameCount, std::max(2, kBoardPreviewSeconds * params.fps))
                   : PreviewFrameCount(source, kBoardPreviewSeconds);
        trialMedia.firstSeconds = frames ? 0 : kBoardPreviewSeconds;
    }

    NullProgress progress;
    WriterContext context{trialMedia, trialPaths, progress, 0, stop};
    // A bare pointer: the `frames` parameter keeps the object alive until the trial is done.
    context.frames = frames.get();
    const ConversionResult converted = RunConversion(trial, context, WriterOf(plan.format->format));
    if (!converted.outcome) {
        result.outcome = converted.outcome;
        return result;
    }
    result.movie = LoadBoardMovie(trial.outputPath, paths.ffmpegPath, onFirstFrame, stop);
    // A stop during the decode fails the result even though `movie` has already been assigned.
    if (stop.StopRequested()) {
        result.outcome = Outcome::Failure(QStringLiteral("the board preview was stopped"));
        return result;
    }
    result.outcome = Outcome::Success();
    return result;
}
