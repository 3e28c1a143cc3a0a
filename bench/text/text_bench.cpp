// The text source on a 256 x 64 board at 30 fps: rendering a scroll's frames against the time
// they play, and a 60 s text .qmb job (frames piped raw to ffmpeg, the length listings, the
// cut and the assembly) against the bare ffmpeg encode of the same raw frames from a pipe, in
// the same run.
#include "bench/support/benchtools.h"
#include "engine/base/toolrunner.h"
#include "engine/job/textjob.h"
#include "engine/media/mediacommands.h"
#include "engine/text/textclip.h"
#include "engine/writers/boardframes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// An odd count gives Median a true middle: of seven sorted values it takes v[7 / 2] = v[3], with
// three on each side.
constexpr int kRounds = 7;
constexpr int kFps = 30;
const QSize kBoard(256, 64);

double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// Only speed and repeat vary between calls. The message and outline stay fixed, so the text width
// measured on one clip can set the speed of another.
TextDesign ScrollDesign(int speed, int repeat) {
    TextDesign design;
    design.message = QStringLiteral("오늘의 특가 SALE 50 % — 영업시간 10:00-22:00");
    design.motion = TextMotion::ScrollLeft;
    design.speed = speed;
    design.outline = 1;
    design.color = qRgb(255, 204, 0);
    design.outlineColor = qRgb(255, 0, 0);
    design.repeat = repeat;
    return design;
}

// Every frame of the clip as the .qmb writer hands it to ffmpeg.
QByteArray RawFrames(const TextClip& clip) {
    // One frame of three bytes a pixel: 256 x 64 x 3 = 49152 bytes. The cast comes first so that
    // the product is not worked out in int.
    const qsizetype frameBytes = qsizetype(kBoard.width()) * kBoard.height() * 3;
    // The buffer can start uninitialized because the loops below fill it whole: 64 rows of 768
    // bytes make up each frame's 49152.
    QByteArray raw(frameBytes * clip.FrameCount(), Qt::Uninitialized);
    for (int k = 0; k < clip.FrameCount(); ++k) {
        const QImage frame = EvenBoardFrame(clip, k, kBoard.width(), kBoard.height())
                                 .convertToFormat(QImage::Format_RGB888);
        // Rows are copied one by one because QImage may pad its scan lines to a multiple of four
        // bytes, while the raw stream must hold no padding.
        for (int y = 0; y < kBoard.height(); ++y) {
            std::memcpy(raw.data() + k * frameBytes + y * kBoard.width() * 3,
                        frame.constScanLine(y), size_t(kBoard.width()) * 3);
        }
    }
    return raw;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin when the application object is built, so this has to come
    // before it. A platform set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg is needed on PATH\n");
        return 1;
    }

    // A scroll of three passes of about 20 s each.
    const TextClip measure(ScrollDesign(40, 1), kBoard, kFps, true);
    if (!measure.Status()) {
        std::fprintf(stderr, "no clip: %s\n", qPrintable(measure.Status().detail));
        return 1;
    }
    // One pass moves the text across the board's width plus its own. With a text 544 pixels wide
    // that is (256 + 544) / 20 = 40. Rounding to a whole speed is why a pass lasts only about 20
    // s.
    const int speed = int(std::lround((kBoard.width() + measure.TextSize().width()) / 20.0));
    constexpr int kPasses = 3;
    const TextClip clip(ScrollDesign(speed, kPasses), kBoard, kFps, true);
    const double playSeconds = clip.Seconds();

    // Rendering: the clip's frames, laid out and drawn from scratch, against their play time.
    double bestRender = 1e9;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        // The timer starts before the clip is built, so the layout counts as well as the drawing.
        timer.start();
        const TextClip fresh(ScrollDesign(speed, kPasses), kBoard, kFps, true);
        std::uint64_t sum = 0;
        for (int k = 0; k < fresh.FrameCount(); ++k) {
            // Reading a byte of each frame gives the drawn pixels a use; k % 64 keeps the index
            // within the first row.
            sum += fresh.Frame(k).constBits()[k % 64];
        }
        // The fastest round counts, being the one least disturbed by other load on the machine.
        bestRender = std::min(bestRender, Seconds(timer));
        if (sum == 1) {
            std::fprintf(stderr, "(unlikely)\n");
        }
    }
    // Play time over drawing time, so higher is better: 60 s of play drawn in 1.2 s gives 50,
    // which just meets the goal.
    std::printf("text_render_vs_real_time: %.0f (goal >= 50; %d frames of 256 x 64 at %d fps, "
                "%.1f s of play drawn in %.3f s)\n",
                playSeconds / bestRender, clip.FrameCount(), kFps, playSeconds, bestRender);

    QTemporaryDir dir;
    ToolPaths paths;
    paths.ffmpegPath = ffmpeg;
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    paths.clipTempFolder = dir.filePath(QStringLiteral("clip/temp/"));
    QDir().mkpath(paths.clipTempFolder);
    ConvertParams params;
    params.modulesAcross = 16;
    params.modulesDown = 4;
    params.fps = kFps;
    params.outputPath = dir.filePath(QStringLiteral("text.qmb"));

    // The frames are drawn before any timing, so the bare encode pays only for piping and
    // encoding, while the job also draws its own.
    const QByteArray raw = RawFrames(clip);
    const qsizetype frameBytes = raw.size() / clip.FrameCount();
    const QString bareStream = dir.filePath(QStringLiteral("bare.264"));
    std::vector<double> bareTimes;
    std::vector<double> jobTimes;
    std::vector<double> ratios; // job over bare, each round's pair
    for (int round = 0; round < kRounds; ++round) {
        ToolLaunch bare;
        qsizetype at = 0;
        // Hands over one frame per call and an empty array once all are sent. The lambda holds
        // `at` and `raw` by reference, so both must live until WaitForTool returns; `at` belongs
        // to the round, so each round starts at the first frame.
        bare.feedInput = [&]() -> QByteArray {
            if (at >= raw.size()) {
                return {};
            }
            const QByteArray piece = raw.mid(at, frameBytes);
            at += frameBytes;
            return piece;
        };
        timer.restart();
        if (!StartTool(bare, ffmpeg,
                       EncodeRawFramesArguments(bareStream, kFps, kBoard.width(), kBoard.height()),
                       {})) {
            std::fprintf(stderr, "the bare encode did not start\n");
            return 1;
        }
        WaitForTool(bare);
        const double bareSeconds = Seconds(timer);
        if (bare.ExitCode() != 0) {
            std::fprintf(stderr, "the bare encode failed: %s\n", qPrintable(bare.Cause()));
            return 1;
        }
        bareTimes.push_back(bareSeconds);

        NullProgress progress;
        // The job follows its bare encode directly, so a slow drift in machine load touches both
        // halves of a round's ratio much alike.
        timer.restart();
        const ConversionResult result =
            RunMadeFramesConversion(params, clip, paths, progress, {}, ThumbnailChoice::Write);
        const double jobSeconds = Seconds(timer);
        if (!result.outcome) {
            std::fprintf(stderr, "the job failed: %s\n", qPrintable(result.outcome.detail));
            return 1;
        }
        jobTimes.push_back(jobSeconds);
        ratios.push_back(jobSeconds / bareSeconds);
        std::fprintf(stderr, "round %d: bare encode %.2f s, job %.2f s\n", round + 1, bareSeconds,
                     jobSeconds);
    }
    // The figure is the median of the rounds' ratios, which can differ from the ratio of the two
    // medians printed beside it.
    std::printf("text_qmb_job_vs_bare_pipe_encode: %.2f (goal <= 1.10; median of %d rounds' "
                "ratios; medians: job %.2f s, bare encode %.2f s; %.1f s of 256 x 64 at %d fps)\n",
                Median(ratios), kRounds, Median(jobTimes), Median(bareTimes), playSeconds, kFps);
    return 0;
}
