// clipvane-cli convert to .qmb (probe, thumbnail, encode and the stream tools) for 60 s and
// 600 s 1080p clips to an 8 x 4 board of 16 x 16 modules (128 x 64), against the bare ffmpeg
// encode of the same clip at that size in the same run; the sides alternate, each figure is
// the median of the per-round ratios. Also the peak memory of clipvane-cli itself.
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/clipvane-cli-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cli_qmb_convert: no temporary folder\n");
        return 1;
    }
    const QString root = dir.path() + u'/';
    const ToolPaths paths = ResolveToolPaths(root, root);
    double peak = 0;
    for (const auto& [seconds, rounds] : {std::pair{60, 3}, std::pair{600, 1}}) {
        const QString source = CachedClip(paths.ffmpegPath, seconds);
        if (source.isEmpty()) {
            std::fprintf(stderr, "cli_qmb_convert: ffmpeg could not make the clip\n");
            return 1;
        }
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            double bareMs = -1;
            MeasuredRun cli;
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    QElapsedTimer t;
                    t.start();
                    if (RunBare(paths.ffmpegPath,
                                EncodeScaledArguments(source, root + QStringLiteral("bare.264"), 30,
                                                      128, 64),
                                root)) {
                        bareMs = t.nsecsElapsed() / 1e6;
                    }
                } else {
                    cli = RunMeasured(CliProgram(), {QStringLiteral("convert"), source,
                                                     root + QStringLiteral("out.qmb")});
                }
            }
            if (bareMs < 0 || cli.ms < 0) {
                std::fprintf(stderr, "cli_qmb_convert: a run failed at %d s\n", seconds);
                return 1;
            }
            peak = std::max(peak, cli.peakMiB);
            ratios.push_back(cli.ms / bareMs);
            std::fprintf(stderr, "  %d s round %d: convert %.0f ms (peak %.1f MiB), bare %.0f ms\n",
                         seconds, round + 1, cli.ms, cli.peakMiB, bareMs);
        }
        std::printf("cli_qmb_convert_vs_bare_encode_%ds: %.2f (goal <= 1.10)\n", seconds,
                    Median(ratios));
    }
    std::printf("cli_qmb_convert_peak_memory_mib: %.1f (goal <= 40)\n", peak);
    return 0;
}
