#include "engine/writers/boardframes.h"

#include "engine/base/toolrunner.h"
#include "engine/media/mediacommands.h"
#include "engine/media/sourceload.h"
#include "engine/picture/framesource.h"
#include "engine/writers/qmbwriter.h"

#include <QFileInfo>
#include <QTimer>

namespace {

constexpr int kProgressPollMs = 100;

} // namespace

bool NeedsSourceFrames(const ConvertParams& params, const MediaInfo& media, std::uint32_t evenWidth,
                       std::uint32_t evenHeight) {
    return media.previewScale > 0 && media.previewScale < 1000 &&
           (params.crop.width < evenWidth || params.crop.height < evenHeight);
}

Outcome ExtractSourceFrames(const ConvertParams& params, const WriterContext& context,
                            const QString& folder, int evenWidth, int evenHeight,
                            const QString& select, int expectedFrames, int from, int to) {
    const MediaInfo& media = context.media;
    SourceCrop crop;
    if (!CropIsWhole(params, media)) {
        crop = SourceCropOf(params, media.previewScale, media.width, media.height);
    }
    ToolLaunch extract;
    extract.stop = context.stop;
    const bool started = ExtractBoardFrames(extract, context.paths.ffmpegPath, params.sourcePath,
                                            folder, evenWidth, evenHeight, select, crop.x, crop.y,
                                            crop.width, crop.height, SourceFilters(media));

    // The bar follows the frames as they appear.
    int written = 0;
    const int frames = std::max(expectedFrames, 1);
    auto follow = [&] {
        while (QFileInfo::exists(PreviewFramePath(folder, written + 1))) {
            ++written;
        }
        const int done = std::min(written, frames);
        context.progress.SetProgress(from + (to - from) * done / frames,
                                     from + (to - from) * std::min(done + 1, frames) / frames);
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, follow);
    poll.start(kProgressPollMs);
    WaitForTool(extract);
    poll.stop();
    follow();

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
    if (width < 1 || height < 1 || (width == evenWidth && height == evenHeight)) {
        return frame;
    }
    QImage even(evenWidth, evenHeight, QImage::Format_RGB32);
    for (int y = 0; y < evenHeight; ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(frame.constScanLine(std::min(y, height - 1)));
        auto* to = reinterpret_cast<QRgb*>(even.scanLine(y));
        for (int x = 0; x < evenWidth; ++x) {
            to[x] = from[std::min(x, width - 1)];
        }
    }
    return even;
}
