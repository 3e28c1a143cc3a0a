// Big boards read their frames from the source. For a 60 s 1080p clip on a 1024 x 512 .qmd
// board (every 22nd frame): the writer's extraction against the bare ffmpeg command with the
// same arguments (median of five runs each, alternating; the
// same in CPU time, which a busy machine disturbs less), and the whole job (load and writer)
// against the two bare ffmpeg runs it cannot do without (the preview frames and the board's
// frames).
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/ratemapping.h"
#include "engine/media/sourceload.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/framesequencewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr int kRuns = 5;
constexpr int kSeconds = 60;
constexpr int kBoardWidth = 1024;
constexpr int kBoardHeight = 512;
constexpr int kFrameStep = 22; // (1024 x 512 + 24575) / 24576

void EmptyFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder bench("bigboard");
    if (!bench.ready) {
        return 1;
    }
    const QString& root = bench.root;
    const ToolPaths& paths = bench.paths;
    const QString source = root + QStringLiteral("clip.mp4");
    if (!MakeClip(paths.ffmpegPath, source, kSeconds, root)) {
        std::fprintf(stderr, "bigboard: ffmpeg could not make the clip\n");
        return 1;
    }
    NullProgress progress;
    QElapsedTimer t;
    t.start();
    const SourceLoad load = LoadSource(source, paths, progress);
    const double loadMs = t.nsecsElapsed() / 1e6;
    if (!load.outcome) {
        std::fprintf(stderr, "bigboard: loading failed: %s\n", qPrintable(load.outcome.detail));
        return 1;
    }
    ConvertParams p;
    p.sourcePath = source;
    p.outputPath = root + QStringLiteral("out.qmd");
    p.format = BoardFormat::Qmd;
    p.modulesAcross = kBoardWidth / 16;
    p.modulesDown = kBoardHeight / 16;
    p.crop = {0, 0, std::uint32_t(load.media.previewWidth),
              std::uint32_t(load.media.previewHeight)};
    const WriterContext context{load.media, paths, progress, 0};
    // The board's frames: the source's at the file's rate, each shown one extracted once.
    const RateMapping rate(load.media.frameCount, load.media.frameRate, p.fps, kFrameStep);
    const QString select = rate.SelectExpression();
    int expected = 0;
    for (std::uint64_t k = 0; k < rate.FileFrames(); ++k) {
        expected += k == 0 || rate.SourceFrameOf(k) != rate.SourceFrameOf(k - 1);
    }

    // The extraction, through the writer's helper and bare.
    const QString folder = root + QStringLiteral("frames/");
    const QStringList bareArgs =
        QStringList{"-v", "error"} + ExtractBoardFramesArguments(source, folder, kBoardWidth,
                                                                 kBoardHeight, select, 0, 0, 0, 0,
                                                                 SourceFilters(load.media));
    std::vector<double> ours, bare, oursCpu, bareCpu;
    for (int run = 0; run < kRuns; ++run) {
        EmptyFolder(folder);
        double cpu = CpuSeconds();
        t.restart();
        if (!RunBare(paths.ffmpegPath, bareArgs, root)) {
            std::fprintf(stderr, "bigboard: the bare extraction failed\n");
            return 1;
        }
        bare.push_back(t.nsecsElapsed() / 1e6);
        bareCpu.push_back(CpuSeconds() - cpu);
        EmptyFolder(folder);
        cpu = CpuSeconds();
        t.restart();
        const Outcome got = ExtractSourceFrames(p, context, folder, kBoardWidth, kBoardHeight,
                                                select, expected, 10, 500);
        ours.push_back(t.nsecsElapsed() / 1e6);
        oursCpu.push_back(CpuSeconds() - cpu);
        if (!got) {
            std::fprintf(stderr, "bigboard: the extraction failed: %s\n", qPrintable(got.detail));
            return 1;
        }
    }
    std::fprintf(stderr, "  extraction of %d frames: ours %.0f ms, bare %.0f ms (medians)\n",
                 expected, Median(ours), Median(bare));

    // The whole job against what ffmpeg must do for it anyway.
    t.restart();
    const QStringList previewArgs =
        QStringList{"-v", "error"} +
        ExtractPreviewArguments(source, folder, load.media.previewWidth, load.media.previewHeight,
                                SourceFilters(load.media));
    EmptyFolder(folder);
    if (!RunBare(paths.ffmpegPath, previewArgs, root)) {
        std::fprintf(stderr, "bigboard: the bare preview extraction failed\n");
        return 1;
    }
    const double barePreviewMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const Outcome written = WriteQmdFile(p, context);
    const double writerMs = t.nsecsElapsed() / 1e6;
    if (!written) {
        std::fprintf(stderr, "bigboard: the writer failed: %s\n", qPrintable(written.detail));
        return 1;
    }
    std::fprintf(stderr,
                 "  job: load %.0f ms + writer %.0f ms; bare: preview %.0f ms + board %.0f ms\n",
                 loadMs, writerMs, barePreviewMs, Median(bare));

    std::printf("bigboard_extraction_vs_bare_ffmpeg: %.3f (goal <= 1.10)\n",
                Median(ours) / Median(bare));
    std::printf("bigboard_extraction_vs_bare_ffmpeg_cpu: %.3f (goal <= 1.10, CPU time)\n",
                Median(oursCpu) / Median(bareCpu));
    std::printf("bigboard_qmd_job_60s_1080p_1024x512_vs_bare_ffmpeg: %.3f (goal <= 1.50)\n",
                (loadMs + writerMs) / (barePreviewMs + Median(bare)));
    return 0;
}
