// The frame-sequence writers on a 60 s, 30 fps clip (1800 preview frames at 320 x 180):
//  - QMA on 8 x 4 modules of 16 x 16 and QMD on 32 x 16 modules of 16 x 16, the writer with a
//    worker per core against the same writer on one thread (outputs compared byte for byte);
//  - the QMA writer against ffmpeg's extraction of the same preview frames from the source,
//    for a 1080p source (the usual case) and for a source already at the preview size.
// Each figure is the median of the per-round ratios; the sides alternate within a round.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"
#include "engine/writers/framesequencewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 5;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Job {
    const char* name;
    int across, down;
    bool qmd;
};

// Milliseconds for one writer run; negative on failure.
double TimeWriter(const Job& job, const ToolPaths& paths, const MediaInfo& media, int threads,
                  const QString& output) {
    ConvertParams p;
    p.outputPath = output;
    p.modulesAcross = job.across;
    p.modulesDown = job.down;
    p.fps = 30;
    p.crop.width = static_cast<std::uint32_t>(media.previewWidth);
    p.crop.height = static_cast<std::uint32_t>(media.previewHeight);
    NullProgress progress;
    const WriterContext context{media, paths, progress, threads};
    QElapsedTimer t;
    t.start();
    const Outcome outcome = job.qmd ? WriteQmdFile(p, context) : WriteQmaFile(p, context);
    const double ms = t.nsecsElapsed() / 1e6;
    if (!outcome) {
        std::fprintf(stderr, "frames_bench: %s failed: %s\n", job.name, qPrintable(outcome.detail));
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("frames_bench");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    const ToolPaths& paths = folder.paths;

    struct Source {
        const char* what;
        QString path;
        int width, height;
    };
    const Source sources[] = {{"1080p", root + QStringLiteral("clip 1080p.mp4"), 1920, 1080},
                              {"preview-size", root + QStringLiteral("clip 180p.mp4"), 320, 180}};
    for (const Source& s : sources) {
        std::fprintf(stderr, "frames_bench: generating a 60 s %s clip...\n", s.what);
        const QString lavfi =
            QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=60").arg(s.width).arg(s.height);
        if (!RunBare(paths.ffmpegPath,
                     {"-v", "error", "-f", "lavfi", "-i", lavfi, "-c:v", "libx264", "-preset",
                      "ultrafast", "-crf", "23", "-pix_fmt", "yuv420p", "-y", s.path},
                     root)) {
            std::fprintf(stderr, "frames_bench: ffmpeg could not make the clip\n");
            return 1;
        }
    }

    // The preview frames the writers read, extracted as source loading does.
    const PreviewSize preview = PreviewSizeOf(1920, 1080);
    const QString sourceFolder = root.chopped(1);
    if (!RunBare(paths.ffmpegPath,
                 ExtractPreviewArguments(sources[0].path, paths.clipFolder, preview.width,
                                         preview.height),
                 sourceFolder)) {
        std::fprintf(stderr, "frames_bench: the extraction failed\n");
        return 1;
    }
    // The writers' own work over frames already on disk: described as a source of the preview's
    // size, so every board here (the 512 x 256 QMD one too) reads these frames rather than
    // extracting its own from the source.
    MediaInfo media;
    media.width = preview.width;
    media.height = preview.height;
    media.frameCount = CountPreviewFrames(paths.clipFolder);
    media.previewScale = 1000;
    media.previewWidth = preview.width;
    media.previewHeight = preview.height;
    std::fprintf(stderr, "frames_bench: %d preview frames at %d x %d\n", media.frameCount,
                 media.previewWidth, media.previewHeight);

    const Job jobs[] = {{"qma", 8, 4, false}, {"qmd", 32, 16, true}};
    const QString extracted = root + QStringLiteral("extracted/");
    QDir().mkpath(extracted);
    std::vector<double> speedup[2], versus1080p, versusSmall;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
        for (int j = 0; j < 2; ++j) {
            const QString one = root + QStringLiteral("one.out");
            const QString many = root + QStringLiteral("many.out");
            const double oneMs = TimeWriter(jobs[j], paths, media, 1, one);
            const double manyMs = TimeWriter(jobs[j], paths, media, 0, many);
            if (oneMs < 0 || manyMs < 0) {
                return 1;
            }
            if (ReadAll(one) != ReadAll(many)) {
                std::fprintf(stderr, "frames_bench: %s differs between 1 and %u workers\n",
                             jobs[j].name, cores);
                return 1;
            }
            if (round > 0) {
                speedup[j].push_back(oneMs / manyMs);
                std::fprintf(stderr, "  round %d %s: one worker %.0f ms, %u workers %.0f ms\n",
                             round, jobs[j].name, oneMs, cores, manyMs);
            }
            if (j == 0) {
                QElapsedTimer t;
                t.start();
                bool ok = RunBare(paths.ffmpegPath,
                                  ExtractPreviewArguments(sources[0].path, extracted, preview.width,
                                                          preview.height),
                                  sourceFolder);
                const double bigMs = t.nsecsElapsed() / 1e6;
                t.restart();
                ok = ok && RunBare(paths.ffmpegPath,
                                   ExtractPreviewArguments(sources[1].path, extracted,
                                                           preview.width, preview.height),
                                   sourceFolder);
                const double smallMs = t.nsecsElapsed() / 1e6;
                if (!ok) {
                    std::fprintf(stderr, "frames_bench: the extraction failed\n");
                    return 1;
                }
                if (round > 0) {
                    versus1080p.push_back(manyMs / bigMs);
                    versusSmall.push_back(manyMs / smallMs);
                    std::fprintf(
                        stderr,
                        "  round %d extraction: %.0f ms from 1080p, %.0f ms from 320 x 180\n",
                        round, bigMs, smallMs);
                }
            }
        }
    }
    const double goal = 0.7 * std::min(cores, 8u);
    std::printf("qma_threads_speedup: %.1f (goal >= %.1f)\n", Median(speedup[0]), goal);
    std::printf("qmd_threads_speedup: %.1f (goal >= %.1f)\n", Median(speedup[1]), goal);
    std::printf("qma_writer_vs_extraction_1080p: %.2f (goal <= 0.5)\n", Median(versus1080p));
    std::printf("qma_writer_vs_extraction_preview_size_source: %.2f (no goal: the cheapest "
                "extraction)\n",
                Median(versusSmall));
    return 0;
}
