// clipvane-cli convert to .qmd for a 60 s 1080p, 30 fps clip on a 512 x 256 board (32 x 16
// modules of 16 x 16; one frame in 6 kept), a board made from the source's frames: the whole
// console job (probe, thumbnail, the board's extraction, the frames) against the one bare
// ffmpeg extraction of those frames at the board's size, in the same run; the sides alternate,
// the figure is the median of the per-round ratios.
#include "bench/support/benchtools.h"
#include "engine/base/filehelpers.h"
#include "engine/base/toolpaths.h"
#include "engine/board/framesequencelayout.h"
#include "engine/media/mediacommands.h"
#include "engine/media/ratemapping.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

constexpr int kRounds = 7;
constexpr int kWidth = 512;
constexpr int kHeight = 256;
constexpr int kFps = 30;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/clipvane-cli-bigboard-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cli_bigboard_qmd: no temporary folder\n");
        return 1;
    }
    const QString root = dir.path() + u'/';
    const ToolPaths paths = ResolveToolPaths(root, root);
    const QString source = root + QStringLiteral("clip 60 s.mp4");
    if (!MakeClip(paths.ffmpegPath, source, 60, root)) {
        std::fprintf(stderr, "cli_bigboard_qmd: ffmpeg could not make the clip\n");
        return 1;
    }
    const QString frames = root + QStringLiteral("frames/");
    QDir().mkpath(frames);
    const std::uint32_t step = FrameStepFor(std::uint64_t(kWidth) * kHeight);
    const QString select = RateMapping(1800, kFps, kFps, step).SelectExpression();
    const QStringList bare =
        ExtractBoardFramesArguments(source, frames, kWidth, kHeight, select, 0, 0, 0, 0, {});
    const QStringList cli{QStringLiteral("convert"), source, root + QStringLiteral("out.qmd"),
                          QStringLiteral("--modules"), QStringLiteral("32x16")};
    std::vector<double> ratios;
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
        double bareMs = -1, cliMs = -1;
        for (int turn = 0; turn < 2; ++turn) {
            QElapsedTimer t;
            t.start();
            if ((round + turn) % 2 == 0) {
                DeleteFilesInFolder(frames);
                if (RunBare(paths.ffmpegPath, bare, root)) {
                    bareMs = t.nsecsElapsed() / 1e6;
                }
            } else if (RunBare(CliProgram(), cli, root)) {
                cliMs = t.nsecsElapsed() / 1e6;
            }
        }
        if (bareMs < 0 || cliMs < 0) {
            std::fprintf(stderr, "cli_bigboard_qmd: a run failed\n");
            return 1;
        }
        if (round > 0) {
            ratios.push_back(cliMs / bareMs);
            std::fprintf(stderr, "  round %d: convert %.0f ms, bare board extraction %.0f ms\n",
                         round, cliMs, bareMs);
        }
    }
    std::printf("cli_bigboard_qmd_vs_board_extraction: %.2f (goal <= 1.15)\n", Median(ratios));
    return 0;
}
