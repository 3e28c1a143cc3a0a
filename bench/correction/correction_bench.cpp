// What the board's colour correction costs, against the same job without it, in the same run:
//  - a .qmb job on a 30 s 1080p clip for an 8 x 4 board of 16 x 16 modules (the correction is
//    lutrgb on the board-size picture after the scale);
//  - the QMA writer over 900 preview frames at 320 x 180, on one worker (the correction is a
//    table lookup per channel as the pixels are laid out; deflate then packs darker frames),
//    and the same with a correction that leaves the frames' content as it was.
// Each figure is the median of the per-round ratios of the time with the correction to the time
// without (the sides alternate within a round, so a busy moment of the machine weighs on one
// round only), with the median of the CPU time ratios beside it.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"
#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 9;
// An LED board's usual correction, and one that changes a single gain by 1 %: the frames stay
// as they were, so only the table's own cost shows, not deflate's on the darker frames.
const ColourCorrection kCorrection{true, {2.2, 2.4, 2.6}, 80, {100, 95, 90}};
const ColourCorrection kSlightCorrection{true, {1, 1, 1}, 100, {100, 100, 99}};

struct Run {
    double seconds = -1; // negative on failure
    double cpu = 0;      // of this process and its tools
};

// One writer run with `correction`.
Run TimeWriter(Outcome (*writer)(const ConvertParams&, const WriterContext&), ConvertParams p,
               const ColourCorrection& correction, const MediaInfo& media, const ToolPaths& paths) {
    p.correction = correction;
    NullProgress progress;
    const double cpu = CpuSeconds();
    QElapsedTimer t;
    t.start();
    const Outcome outcome = writer(p, {media, paths, progress, 1});
    const Run run{t.nsecsElapsed() / 1e9, CpuSeconds() - cpu};
    if (!outcome) {
        std::fprintf(stderr, "correction_bench: %s\n", qPrintable(outcome.detail));
        return {};
    }
    return run;
}

struct Ratios {
    double time = -1; // negative on failure
    double cpu = 0;
};

// The medians of on / off over the rounds, the sides alternating.
Ratios MedianRatios(const char* what, Outcome (*writer)(const ConvertParams&, const WriterContext&),
                    const ColourCorrection& correction, const ConvertParams& p,
                    const MediaInfo& media, const ToolPaths& paths) {
    std::vector<double> times, cpus;
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
        const bool onFirst = round % 2 == 1;
        const Run first =
            TimeWriter(writer, p, onFirst ? correction : ColourCorrection(), media, paths);
        const Run second =
            TimeWriter(writer, p, onFirst ? ColourCorrection() : correction, media, paths);
        if (first.seconds < 0 || second.seconds < 0) {
            return {};
        }
        const Run& on = onFirst ? first : second;
        const Run& off = onFirst ? second : first;
        if (round > 0) {
            times.push_back(on.seconds / off.seconds);
            cpus.push_back(on.cpu / off.cpu);
            std::fprintf(stderr, "  round %d %s: on %.3f s (CPU %.3f s), off %.3f s (CPU %.3f s)\n",
                         round, what, on.seconds, on.cpu, off.seconds, off.cpu);
        }
    }
    return {Median(times), Median(cpus)};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("correction_bench");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    ToolPaths paths = folder.paths;
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    const QString clip = root + QStringLiteral("clip.mp4");
    std::fprintf(stderr, "correction_bench: generating a 30 s 1080p clip...\n");
    if (!RunBare(paths.ffmpegPath,
                 {"-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=30",
                  "-c:v", "libx264", "-preset", "ultrafast", "-crf", "23", "-pix_fmt", "yuv420p",
                  "-y", clip},
                 root)) {
        std::fprintf(stderr, "correction_bench: ffmpeg could not make the clip\n");
        return 1;
    }
    const PreviewSize preview = PreviewSizeOf(1920, 1080);
    if (!RunBare(paths.ffmpegPath,
                 ExtractPreviewArguments(clip, paths.clipFolder, preview.width, preview.height),
                 root)) {
        std::fprintf(stderr, "correction_bench: the extraction failed\n");
        return 1;
    }
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    media.frameCount = CountPreviewFrames(paths.clipFolder);
    media.frameDurationMs = 33;
    media.previewScale = preview.scale;
    media.previewWidth = preview.width;
    media.previewHeight = preview.height;

    ConvertParams p; // 8 x 4 modules of 16 x 16, 30 fps
    p.sourcePath = clip;
    p.outputPath = root + QStringLiteral("out.qmb");
    p.crop.width = static_cast<std::uint32_t>(preview.width);
    p.crop.height = static_cast<std::uint32_t>(preview.height);
    const Ratios qmb = MedianRatios("qmb", &WriteQmbFile, kCorrection, p, media, paths);
    p.format = BoardFormat::Qma;
    p.outputPath = root + QStringLiteral("out.qma");
    const Ratios qma = MedianRatios("qma", &WriteQmaFile, kCorrection, p, media, paths);
    const Ratios table =
        MedianRatios("qma, 1 % gain", &WriteQmaFile, kSlightCorrection, p, media, paths);
    if (qmb.time < 0 || qma.time < 0 || table.time < 0) {
        return 1;
    }
    std::printf("correction_qmb_job: %.3f (goal <= 1.03; on / off over a %d-frame 1080p clip, "
                "CPU time ratio %.3f)\n",
                qmb.time, media.frameCount, qmb.cpu);
    std::printf("correction_qma_writer: %.3f (goal <= 1.05; on / off, one worker, CPU time ratio "
                "%.3f)\n",
                qma.time, qma.cpu);
    std::printf("correction_qma_writer_table_alone: %.3f (no goal; on / off with a 1 %% change of "
                "one gain, the frames' content unchanged, CPU time ratio %.3f)\n",
                table.time, table.cpu);
    return 0;
}
