// Loading a 60 s 1080p source (probe, parse, preview frames) against the same ffprobe and
// ffmpeg commands run bare, in the same run.
//
// The figure with a goal compares like with like: both sides start every round from the state
// a second load meets, their folder holding the previous round's 1800 frames (the load deletes
// them once its new frames are in; bare ffmpeg overwrites them). A second figure, without a
// goal, runs the bare commands into a fresh folder: the tools' own time, with nothing to remove.
// The three sides take turns at going first; each figure is the median of the per-round
// ratios.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/filehelpers.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;

struct Bare {
    QString ffprobe, ffmpeg, source, log, programFolder;
    PreviewSize size;

    // Milliseconds for the probe and the extraction into `folder`; negative when either failed.
    double Run(const QString& folder) const {
        QElapsedTimer t;
        t.start();
        const bool probed = RunBare(ffprobe, ProbeArguments(source), programFolder, log);
        const bool extracted =
            RunBare(ffmpeg, ExtractPreviewArguments(source, folder, size.width, size.height),
                    source.left(LastSeparatorIndex(source)));
        const double ms = t.nsecsElapsed() / 1e6;
        return probed && extracted ? ms : -1;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("sourceload_bench");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    const ToolPaths& paths = folder.paths;

    const QString source = root + QStringLiteral("clip 1080p.mp4");
    if (!MakeClip(paths.ffmpegPath, source, 60, root)) {
        std::fprintf(stderr, "sourceload_bench: ffmpeg could not make the clip\n");
        return 1;
    }

    const Bare bare{
        paths.ffprobePath, paths.ffmpegPath,         source, root + QStringLiteral("bare.txt"),
        root.chopped(1),   PreviewSizeOf(1920, 1080)};
    const QString refilled = root + QStringLiteral("refilled/");
    QDir().mkpath(refilled);

    std::vector<double> likeForLike, toolsOnly;
    NullProgress progress;
    for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches and the folders
        const QString fresh = root + QStringLiteral("fresh%1/").arg(round);
        QDir().mkpath(fresh);
        double bareRefilled = 0, bareFresh = 0, loadMs = 0;
        SourceLoad loaded;
        for (int turn = 0; turn < 3; ++turn) {
            switch ((round + turn) % 3) {
            case 0:
                bareRefilled = bare.Run(refilled);
                break;
            case 1:
                bareFresh = bare.Run(fresh);
                break;
            default: {
                QElapsedTimer t;
                t.start();
                loaded = LoadSource(source, paths, progress);
                loadMs = t.nsecsElapsed() / 1e6;
            }
            }
        }

        if (bareRefilled < 0 || bareFresh < 0) {
            std::fprintf(stderr, "sourceload_bench: the bare commands failed\n");
            return 1;
        }
        if (!loaded.outcome || loaded.media.frameCount != CountPreviewFrames(fresh)) {
            std::fprintf(stderr, "sourceload_bench: loading failed: %s\n",
                         qPrintable(loaded.outcome.detail));
            return 1;
        }
        if (round > 0) {
            likeForLike.push_back(loadMs / bareRefilled);
            toolsOnly.push_back(loadMs / bareFresh);
            std::fprintf(stderr,
                         "  round %d: load %.0f ms, bare %.0f ms over the previous frames, "
                         "%.0f ms into a fresh folder (%d frames)\n",
                         round, loadMs, bareRefilled, bareFresh, loaded.media.frameCount);
        }
    }
    std::printf("source_load_vs_bare_tools: %.2f (goal <= 1.05)\n", Median(likeForLike));
    std::printf("source_load_vs_tools_fresh_folder: %.2f (no goal: the load also "
                "removes the previous frames)\n",
                Median(toolsOnly));
    return 0;
}
