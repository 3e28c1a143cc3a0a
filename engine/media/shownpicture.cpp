/*
 * Turns a probe report into the picture's shown size and the timing of its preview frames.
 * DescribeShownPicture fills in the geometry. The caller then stores the result of PaceFpsFor in
 * paceFps, which PreviewRate, PromisedPreviewFrames and SetFrameTiming all read, so it must be set
 * before them. SetFrameTiming comes last, once the number of frames read is known.
 */
#include "engine/media/shownpicture.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <cmath>

namespace {

constexpr double kHighestSteadyRate = 60;
// Ascending, as PaceFpsFor takes the first that fits.
constexpr int kRates[] = {1, 2, 4, 5, 8, 10, 20, 25, 40, 50};
constexpr int kDefaultPace = 25;
constexpr double kRateTolerance = 0.01; // nominal and average rates this close agree
constexpr int kFewFrames = 3;           // a shorter read than this is not reported

bool Sideways(int rotation) {
    return rotation == 90 || rotation == 270;
}

} // namespace

int ExifRotation(const QString& path) {
    QImageReader reader(path);
    switch (reader.transformation()) {
    case QImageIOHandler::TransformationRotate180:
        return 180;
    case QImageIOHandler::TransformationRotate90:
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 90;
    case QImageIOHandler::TransformationRotate270:
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 270;
    default:
        return 0;
    }
}

void DescribeShownPicture(MediaInfo& media, const ProbeReport& report, int rotation) {
    const bool square = report.aspectNum == report.aspectDen;
    int width = report.width;
    if (!square) {
        // The aspect changes the decoded width, before any turn: 720 x 576 at 16:15 becomes 768 x
        // 576, or 576 x 768 when turned by 90.
        const double shown = double(report.width) * report.aspectNum / report.aspectDen;
        width = std::max(1, static_cast<int>(std::lround(shown)));
    }
    media.rotation = rotation;
    media.width = Sideways(rotation) ? report.height : width;
    media.height = Sideways(rotation) ? width : report.height;
    media.anamorphic = !square && width != report.width;
    media.interlaced = report.interlaced;
    media.hasAlpha = report.hasAlpha;
}

int PaceFpsFor(const ProbeReport& report) {
    const double nominal = report.nominalRate;
    const bool usable = nominal > 0 && nominal <= kHighestSteadyRate;
    const bool steady = report.averageRate <= 0 ||
                        std::abs(report.averageRate - nominal) <= kRateTolerance * nominal;
    if (usable && steady) {
        return 0;
    }
    if (!usable) {
        return kDefaultPace;
    }
    // A nominal 30 with an average of 24 needs at least 29.7 and gets 40; 60 finds none and falls
    // to 50.
    for (const int rate : kRates) {
        if (rate >= nominal * (1 - kRateTolerance)) {
            return rate;
        }
    }
    return kRates[std::size(kRates) - 1];
}

double PreviewRate(const MediaInfo& media, const ProbeReport& report) {
    return media.paceFps > 0 ? media.paceFps : report.frameRate;
}

double PromisedPreviewFrames(const MediaInfo& media, const ProbeReport& report) {
    // The report counts the source's own frames, so resampled ones are worked out from the
    // duration: 4000 ms at 25 fps promise 100.
    if (media.paceFps > 0 || report.frameCount < 1) {
        const double rate = PreviewRate(media, report);
        return report.durationMs && rate > 0 ? *report.durationMs * rate / 1000.0 : 0;
    }
    return report.frameCount;
}

void SetFrameTiming(MediaInfo& media, const ProbeReport& report, int framesRead) {
    media.frameCount = framesRead < 1 ? 1 : framesRead;
    const double rate = PreviewRate(media, report);
    media.frameRate = rate > 0 ? rate : 0;
    const double promisedFrames = PromisedPreviewFrames(media, report);
    media.shortRead = rate > 0 && promisedFrames - media.frameCount > kFewFrames;
    media.readSeconds = rate > 0 ? media.frameCount / rate : 0;
    media.promisedSeconds =
        report.durationMs ? *report.durationMs / 1000.0 : (rate > 0 ? promisedFrames / rate : 0);

    if (media.paceFps > 0) {
        media.frameDurationMs = 1000 / media.paceFps;
    } else if (media.shortRead) {
        // With 50 frames read of 100 promised in 4000 ms, the duration over the frames would give
        // 80 ms, half speed; the rate of 25 gives 40.
        media.frameDurationMs = static_cast<int>(std::ceil(1000.0 / rate));
    } else {
        media.frameDurationMs = FrameDurationMs(report, media.frameCount);
    }
}
