// A source slower than the file's rate: 60 s of 10 fps preview frames (600 at 320 x 180) as a
// QMA file at 30 fps shows each picture three times (1800 file frames). The writer encodes each
// picture once and repeats its chunk, so it should take little longer than the same frames at
// 10 fps (600 file frames). Median of the per-round ratios; the sides alternate within a round.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/sourceload.h"
#include "engine/writers/framesequencewriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kRate = 10;

// Milliseconds for one QMA run at `fps`; negative on failure.
double TimeWriter(const ToolPaths& paths, const MediaInfo& media, int fps, const QString& output) {
    ConvertParams p;
    p.outputPath = output;
    p.fps = fps;
    p.crop.width = static_cast<std::uint32_t>(media.previewWidth);
    p.crop.height = static_cast<std::uint32_t>(media.previewHeight);
    NullProgress progress;
    const WriterContext context{media, paths, progress, 0};
    QElapsedTimer t;
    t.start();
    const Outcome outcome = WriteQmaFile(p, context);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!outcome) {
        std::fprintf(stderr, "repeated_frames: the writer failed: %s\n",
                     qPrintable(outcome.detail));
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("repeated_frames");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    const ToolPaths& paths = folder.paths;
    std::fprintf(stderr, "repeated_frames: extracting 60 s of %d fps preview frames...\n", kRate);
    const QString lavfi = QStringLiteral("testsrc2=size=320x180:rate=%1:duration=60").arg(kRate);
    if (!RunBare(paths.ffmpegPath,
                 {"-v", "error", "-f", "lavfi", "-i", lavfi, "-y",
                  paths.clipFolder + QStringLiteral("img_%04d.png")},
                 root)) {
        std::fprintf(stderr, "repeated_frames: ffmpeg could not make the frames\n");
        return 1;
    }
    MediaInfo media;
    media.width = 320;
    media.height = 180;
    media.frameCount = CountPreviewFrames(paths.clipFolder);
    media.frameRate = kRate;
    media.previewWidth = 320;
    media.previewHeight = 180;

    std::vector<double> ratios;
    const QString output = root + QStringLiteral("out.qma");
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
        const double repeatedMs = TimeWriter(paths, media, 30, output);
        const double onceMs = TimeWriter(paths, media, kRate, output);
        if (repeatedMs < 0 || onceMs < 0) {
            return 1;
        }
        if (round > 0) {
            ratios.push_back(repeatedMs / onceMs);
            std::fprintf(stderr, "  round %d: 1800 file frames %.0f ms, 600 file frames %.0f ms\n",
                         round, repeatedMs, onceMs);
        }
    }
    std::printf("qma_each_picture_thrice_vs_once: %.2f (goal <= 1.30)\n", Median(ratios));
    return 0;
}
