/*
 * Runs the conversion job on frames already in memory. The job record comes from the parameters,
 * the media description from the frames, and the frames themselves travel in the writer context
 * that RunConversion receives. Frames of another size than the board are refused before the job
 * starts.
 */
#include "engine/job/textjob.h"

#include <algorithm>

ConvertParams MadeFramesParams(ConvertParams params) {
    const BoardGeometry board = BoardGeometryOf(params);
    params.sourcePath.clear();
    // The frames are already board-sized, so the crop starts at 0,0 and takes in everything.
    params.crop = {0, 0, board.boardWidth, board.boardHeight};
    params.filter = {};
    return params;
}

MediaInfo MadeFramesMedia(const FrameSource& frames, int fps) {
    MediaInfo media;
    media.width = frames.Size().width();
    media.height = frames.Size().height();
    // A source that reports no frames is still described as having one.
    media.frameCount = std::max(1, frames.FrameCount());
    // Whole milliseconds, rounded down: 30 fps gives 33. An fps of 0 or less gives 0 rather than a
    // division by zero.
    media.frameDurationMs = fps > 0 ? 1000 / fps : 0;
    media.frameRate = fps; // one frame per file frame
    media.previewScale = 1000;
    media.previewWidth = media.width;
    media.previewHeight = media.height;
    return media;
}

ConversionResult RunMadeFramesConversion(const ConvertParams& params, const FrameSource& frames,
                                         const ToolPaths& paths, ProgressSink& progress,
                                         StopToken stop, ThumbnailChoice thumbnail) {
    const ConvertParams job = MadeFramesParams(params);
    const BoardGeometry board = BoardGeometryOf(job);
    // No step here scales the frames, so both sides must match exactly.
    if (frames.Size() != QSize(int(board.boardWidth), int(board.boardHeight))) {
        ConversionResult refused;
        refused.outcome =
            Outcome::Failure(QStringLiteral("the frames are %1 x %2 pixels, the board %3 x %4")
                                 .arg(frames.Size().width())
                                 .arg(frames.Size().height())
                                 .arg(board.boardWidth)
                                 .arg(board.boardHeight),
                             MessageId::ConversionFailed);
        return refused;
    }
    const MediaInfo media = MadeFramesMedia(frames, job.fps);
    WriterContext context{media, paths, progress, 0, std::move(stop)};
    // Only the address is kept, so `frames` must stay alive until RunConversion returns.
    context.frames = &frames;
    return RunConversion(job, context, thumbnail);
}
