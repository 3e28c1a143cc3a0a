/*
 * Decides whether a board's frames must be read from the source and, if so, has ffmpeg write them
 * as numbered pictures into a folder. The decision rests on the board's evened sides, which also
 * set the size of the pictures. A run can be begun before anything is known about the source and
 * handed over later, in which case the extraction just waits for it. Progress is read from the
 * folder, by looking for the next picture's number. Frames that are in memory already are padded
 * to the even size instead.
 */
#include "engine/writers/boardframes.h"

#include "engine/base/bytes.h"
#include "engine/base/toolrunner.h"
#include "engine/board/framesequencelayout.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/ratemapping.h"
#include "engine/media/sourceload.h"
#include "engine/picture/framesource.h"
#include "engine/writers/boardsize.h"
#include "engine/writers/earlyrun.h"
#include "engine/writers/qmbwriter.h"

#include <QFileInfo>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

constexpr int kProgressPollMs = 100;
// Pictures are handed on sooner to a listener that encodes them meanwhile.
constexpr int kCompletePollMs = 20;

} // namespace

bool NeedsSourceFrames(const ConvertParams& params, const MediaInfo& media, std::uint32_t evenWidth,
                       std::uint32_t evenHeight) {
    // One side falling short is enough: a crop of 160 x 120 for a board of 200 x 100 needs the
    // source, since 160 columns cannot fill 200.
    return media.previewScale > 0 && media.previewScale < 1000 &&
           (params.crop.width < evenWidth || params.crop.height < evenHeight);
}

namespace {

// The board's sides evened up; nothing when the writers would refuse the board.
std::optional<std::pair<std::uint32_t, std::uint32_t>> EvenBoard(const ConvertParams& params) {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    if (!CheckBoardSize(params, QLatin1String("board"), width, height).isEmpty()) {
        return std::nullopt;
    }
    return std::pair{RoundUpEven(static_cast<std::uint32_t>(width)),
                     RoundUpEven(static_cast<std::uint32_t>(height))};
}

} // namespace

bool BoardMadeFromSource(const ConvertParams& params, const MediaInfo& media) {
    const auto even = EvenBoard(params);
    // A refused board answers false here; the reason for the refusal is not passed on.
    return even && NeedsSourceFrames(params, media, even->first, even->second);
}

bool BoardOutgrowsEveryPreview(const ConvertParams& params) {
    const auto even = EvenBoard(params);
    return even && (even->first > std::uint32_t(kPreviewMaxWidth) ||
                    even->second > std::uint32_t(kPreviewMaxHeight));
}

namespace {

// The crop in source pixels; none when the whole picture is shown.
SourceCrop CropForFrames(const ConvertParams& params, const MediaInfo& media) {
    return CropIsWhole(params, media)
               ? SourceCrop{}
               : SourceCropOf(params, media.previewScale, media.width, media.height);
}

} // namespace

std::unique_ptr<EarlyRun> BeginBoardFrames(const ConvertParams& params, const ToolPaths& paths,
                                           const StopToken& stop) {
    const auto even = EvenBoard(params);
    if (!even) {
        return nullptr;
    }
    // Widened before multiplying, since the product of two 32-bit sides may not fit 32 bits.
    const std::uint32_t step = FrameStepFor(std::uint64_t(even->first) * even->second);
    // A source rate of 0 is taken as the file's own.
    const QString select = RateMapping(1, 0, params.fps, step).SelectExpression();
    // The source is not probed yet, so the zeros and the empty filters stand for the whole
    // picture, unfiltered. The function refers to locals such as the select expression, so it has
    // to be called before BeginBoardFrames returns.
    return std::make_unique<EarlyRun>(
        paths, QStringLiteral("job-frames"), stop, false,
        [&](ToolLaunch& launch, const QString& folder) {
            return ExtractBoardFrames(launch, paths.ffmpegPath, params.sourcePath, folder,
                                      static_cast<int>(even->first), static_cast<int>(even->second),
                                      select, 0, 0, 0, 0, {});
        });
}

QStringList SourceFramesArguments(const ConvertParams& params, const MediaInfo& media,
                                  const QString& folder, int evenWidth, int evenHeight,
                                  const QString& select) {
    // Crop and filters are worked out as in ExtractSourceFrames; change both together, or these
    // arguments no longer describe the run it starts.
    const SourceCrop crop = CropForFrames(params, media);
    return ExtractBoardFramesArguments(params.sourcePath, folder, evenWidth, evenHeight, select,
                                       crop.x, crop.y, crop.width, crop.height,
                                       SourceFilters(media));
}

Outcome ExtractSourceFrames(const ConvertParams& params, const WriterContext& context,
                            const QString& folder, int evenWidth, int evenHeight,
                            const QString& select, int expectedFrames, int from, int to,
                            const std::function<void(int complete)>& onComplete,
                            ToolLaunch* running) {
    const MediaInfo& media = context.media;
    ToolLaunch own;
    // A run that was given but never started is ignored and a new one is made. One that did start
    // is taken without comparing its arguments, so the caller must make sure that it writes the
    // same frames into the same folder.
    ToolLaunch& extract = running && running->Started() ? *running : own;
    bool started = extract.Started();
    if (!started) {
        const SourceCrop crop = CropForFrames(params, media);
        extract.stop = context.stop;
        started = ExtractBoardFrames(extract, context.paths.ffmpegPath, params.sourcePath, folder,
                                     evenWidth, evenHeight, select, crop.x, crop.y, crop.width,
                                     crop.height, SourceFilters(media));
    }

    // The bar follows the frames as they appear.
    int written = 0;
    const int frames = std::max(expectedFrames, 1);
    bool ended = false;
    auto follow = [&] {
        while (QFileInfo::exists(BoardFramePath(folder, written + 1))) {
            ++written;
        }
        // Capped because ffmpeg may write more pictures than expected, which would push the bar
        // past its end. From 10 to 90 with 4 frames, one picture gives 30, and the second value,
        // 50, is where the next one will bring it.
        const int done = std::min(written, frames);
        context.progress.SetProgress(from + (to - from) * done / frames,
                                     from + (to - from) * std::min(done + 1, frames) / frames);
        if (onComplete) {
            // While ffmpeg runs, 10 pictures found are reported as 9. Before the first picture
            // appears the number is below 1, which a listener has to take as none.
            onComplete(ended ? written : written - 1); // the newest may still be growing
        }
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, follow);
    poll.start(onComplete ? kCompletePollMs : kProgressPollMs);
    WaitForTool(extract);
    poll.stop();
    // Set before the last call, which then counts the newest picture too and catches those written
    // since the last tick.
    ended = true; // every picture written is whole now
    follow();

    // Success is judged by the pictures and not by how ffmpeg ended: one picture is enough, and a
    // count below expectedFrames is not reported here.
    if (written < 1) {
        if (!started) {
            return Outcome::Failure(extract.Cause());
        }
        return Outcome::Failure(QStringLiteral("ffmpeg wrote no frames at %1 x %2 for %3 (%4)")
                                    .arg(evenWidth)
                                    .arg(evenHeight)
                                    .arg(params.sourcePath, extract.Cause()));
    }
    return Outcome::Success();
}

QImage EvenBoardFrame(const FrameSource& frames, int index, int evenWidth, int evenHeight) {
    QImage frame = frames.Frame(index).convertToFormat(QImage::Format_RGB32);
    const int width = frame.width();
    const int height = frame.height();
    // An empty frame is returned as it is, since it has no last row or column to repeat.
    if (width < 1 || height < 1 || (width == evenWidth && height == evenHeight)) {
        return frame;
    }
    QImage even(evenWidth, evenHeight, QImage::Format_RGB32);
    for (int y = 0; y < evenHeight; ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(frame.constScanLine(std::min(y, height - 1)));
        auto* to = reinterpret_cast<QRgb*>(even.scanLine(y));
        for (int x = 0; x < evenWidth; ++x) {
            // Clamping repeats the edge: for a frame 63 wide on an even width of 64, column 63
            // takes the pixel of column 62.
            to[x] = from[std::min(x, width - 1)];
        }
    }
    return even;
}
