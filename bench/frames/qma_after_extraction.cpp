// What the QMA writer adds after the preview frames are extracted, for 60 s and 600 s 1080p
// clips (1800 and 18000 frames) on an 8 x 4 board of 16 x 16 modules: the writer's time against
// the load that extracted its frames (probe and extraction), and how the writer's time grows
// from the short clip to the long one, as the exponent k of time ~ frames^k (1.00 is linear).
// The writer's time is the median of five runs. The same figures in CPU time (this process and
// the tools), which a busy machine disturbs less, and the peak memory of this process are
// printed as well.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/sourceload.h"
#include "engine/writers/framesequencewriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

namespace {

constexpr int kWriterRuns = 5;

struct Measured {
    double loadMs = 0;
    double writerMs = 0;
    double loadCpu = 0;
    double writerCpu = 0;
    int frames = 0;
};

bool Measure(const ToolPaths& paths, const QString& source, const QString& output,
             Measured& measured) {
    NullProgress progress;
    QElapsedTimer t;
    double cpu = CpuSeconds();
    t.start();
    const SourceLoad load = LoadSource(source, paths, progress);
    measured.loadMs = t.nsecsElapsed() / 1e6;
    measured.loadCpu = CpuSeconds() - cpu;
    if (!load.outcome) {
        std::fprintf(stderr, "qma_after_extraction: loading failed: %s\n",
                     qPrintable(load.outcome.detail));
        return false;
    }
    measured.frames = load.media.frameCount;
    ConvertParams p;
    p.outputPath = output;
    p.modulesAcross = 8;
    p.modulesDown = 4;
    p.fps = 30;
    p.crop = {0, 0, static_cast<std::uint32_t>(load.media.previewWidth),
              static_cast<std::uint32_t>(load.media.previewHeight)};
    const WriterContext context{load.media, paths, progress, 0};
    std::vector<double> runs, cpuRuns;
    for (int run = 0; run < kWriterRuns; ++run) {
        cpu = CpuSeconds();
        t.restart();
        const Outcome written = WriteQmaFile(p, context);
        runs.push_back(t.nsecsElapsed() / 1e6);
        cpuRuns.push_back(CpuSeconds() - cpu);
        if (!written) {
            std::fprintf(stderr, "qma_after_extraction: the writer failed: %s\n",
                         qPrintable(written.detail));
            return false;
        }
    }
    measured.writerMs = Median(runs);
    measured.writerCpu = Median(cpuRuns);
    std::fprintf(stderr, "  %d frames: load %.0f ms, writer %.0f ms (runs", measured.frames,
                 measured.loadMs, measured.writerMs);
    for (double ms : runs) {
        std::fprintf(stderr, " %.0f", ms);
    }
    std::fprintf(stderr, "); CPU: load %.1f s, writer %.2f s\n", measured.loadCpu,
                 measured.writerCpu);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("qma_after_extraction");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    const ToolPaths& paths = folder.paths;
    Measured shortClip, longClip;
    for (const auto& [seconds, measured] : {std::pair{60, &shortClip}, std::pair{600, &longClip}}) {
        const QString source = root + QStringLiteral("clip %1 s.mp4").arg(seconds);
        if (!MakeClip(paths.ffmpegPath, source, seconds, root)) {
            std::fprintf(stderr, "qma_after_extraction: ffmpeg could not make the clip\n");
            return 1;
        }
        if (!Measure(paths, source, root + QStringLiteral("out.qma"), *measured)) {
            return 1;
        }
        QFile::remove(source);
    }
    // Growth as the exponent k of time ~ frames^k between the two clips (1.00 is linear), the
    // measure the long-clip figures were first given in.
    const auto exponent = [&](double shortTime, double longTime) {
        return std::log(longTime / shortTime) /
               std::log(static_cast<double>(longClip.frames) / shortClip.frames);
    };
    std::printf("qma_after_extraction_vs_extraction: %.3f (goal <= 0.05, 600 s 1080p)\n",
                longClip.writerMs / longClip.loadMs);
    std::printf("qma_after_extraction_growth_exponent_60s_to_600s: %.2f (goal 0.90 to 1.10: "
                "linear)\n",
                exponent(shortClip.writerMs, longClip.writerMs));
    std::printf("qma_after_extraction_per_frame_600s_vs_60s: %.2f (no goal: the same growth per "
                "frame)\n",
                (longClip.writerMs / longClip.frames) / (shortClip.writerMs / shortClip.frames));
    std::printf("qma_after_extraction_vs_extraction_cpu: %.3f (no goal: CPU time)\n",
                longClip.writerCpu / longClip.loadCpu);
    std::printf("qma_after_extraction_growth_exponent_60s_to_600s_cpu: %.2f (no goal: CPU time)\n",
                exponent(shortClip.writerCpu, longClip.writerCpu));
    std::printf("qma_after_extraction_peak_memory_mib: %.1f (goal <= 40)\n", OwnPeakMiB());
    return 0;
}
