// clipvane-cli convert of twelve 10 s 1080p clips to an 8 x 4 board of 16 x 16 modules
// (128 x 64 .qmb) in one batch, with --jobs 1 and --jobs auto, against the twelve bare ffmpeg
// encodes of the same clips one after another, in the same run; the three alternate, each
// figure the median of the rounds. Also the CLI's own peak memory per item running at once.
#include "bench/support/benchtools.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/queue/queuerunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kClips = 12;
constexpr int kSeconds = 10;
constexpr int kRounds = 3; // `--rounds N` sets another count

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder and everything the runs write into it go when dir is destroyed, on the early
    // returns as well.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/clipvane-queue-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cli_queue: no temporary folder\n");
        return 1;
    }
    // Ends in a slash because later paths are made by appending a bare name to it.
    const QString root = dir.path() + u'/';
    const ToolPaths paths = ResolveToolPaths(root, root);
    QStringList sources;
    for (int i = 0; i < kClips; ++i) {
        const QString clip = CachedClip(paths.ffmpegPath, kSeconds, i);
        if (clip.isEmpty()) {
            std::fprintf(stderr, "cli_queue: ffmpeg could not make the clips\n");
            return 1;
        }
        sources << clip;
    }
    const int cores = QThread::idealThreadCount();
    // Worked out here from this machine's core count, not read back from the CLI; it divides the
    // peak of the --jobs auto run below.
    const int autoItems = AutoParallelism(cores).items;
    std::vector<double> sequentialRatios;
    std::vector<double> autoSpeedups;
    std::vector<double> autoVsOne;
    double peakPerItem = 0;
    const QStringList args = app.arguments();
    const qsizetype roundsAt = args.indexOf(QStringLiteral("--rounds"));
    // An index of 0 would be the program name and -1 means absent, so both keep kRounds. A missing
    // or non-numeric count converts to 0 and is raised to 1 round.
    const int rounds = roundsAt > 0 ? std::max(1, args.value(roundsAt + 1).toInt()) : kRounds;
    for (int round = 0; round < rounds; ++round) {
        double bareMs = -1;
        MeasuredRun one;
        MeasuredRun many;
        for (int turn = 0; turn < 3; ++turn) {
            // Rotates the starting side: round 0 runs bare, one, many; round 1 one, many, bare;
            // round 2 many, bare, one. Over three rounds each side takes each position once; a
            // count that is not a multiple of 3 leaves this uneven.
            switch ((round + turn) % 3) {
            case 0: {
                QElapsedTimer t;
                t.start();
                bool ok = true;
                for (const QString& source : sources) {
                    // After the first failure the remaining encodes are skipped, and the partial
                    // time is dropped for -1 below.
                    ok =
                        ok && RunBare(paths.ffmpegPath,
                                      EncodeScaledArguments(source, root + "bare.264", 30, 128, 64),
                                      root);
                }
                bareMs = ok ? t.nsecsElapsed() / 1e6 : -1;
                break;
            }
            case 1:
                // Clearing and remaking the output folder comes before RunMeasured, so it stays
                // out of the measured time and no round meets the files of an earlier one.
                QDir(root + "one").removeRecursively();
                QDir().mkpath(root + "one");
                one = RunMeasured(CliProgram(),
                                  QStringList{"convert"} + sources +
                                      QStringList{"--out-dir", root + "one", "--jobs", "1"});
                break;
            default:
                QDir(root + "many").removeRecursively();
                QDir().mkpath(root + "many");
                many = RunMeasured(CliProgram(),
                                   QStringList{"convert"} + sources +
                                       QStringList{"--out-dir", root + "many", "--jobs", "auto"});
                break;
            }
        }
        // A negative time marks a failed side; stopping here keeps it out of the medians.
        if (bareMs < 0 || one.ms < 0 || many.ms < 0) {
            std::fprintf(stderr, "cli_queue: a run failed\n");
            return 1;
        }
        // The first ratio is a cost, the next two are speedups. With bare 6000 ms, one 6300 ms and
        // many 3000 ms they are 1.05, 2.00 and 2.10.
        sequentialRatios.push_back(one.ms / bareMs);
        autoSpeedups.push_back(bareMs / many.ms);
        autoVsOne.push_back(one.ms / many.ms);
        // The worst round counts, not the median. The --jobs 1 peak stands undivided, while 90 MiB
        // with 3 items at once counts as 30.
        peakPerItem = std::max({peakPerItem, one.peakMiB, many.peakMiB / autoItems});
        std::fprintf(stderr,
                     "  round %d: bare %.0f ms, --jobs 1 %.0f ms (peak %.1f MiB), --jobs auto "
                     "(%d at once) %.0f ms (peak %.1f MiB)\n",
                     round + 1, bareMs, one.ms, one.peakMiB, autoItems, many.ms, many.peakMiB);
    }
    std::printf("cli_queue_jobs1_vs_sequential_bare_encodes: %.2f (goal <= 1.10)\n",
                Median(sequentialRatios));
    std::printf("cli_queue_auto_speedup_vs_sequential_bare_encodes: %.2f (goal >= 2.0 on 12+ "
                "cores; %d cores here)\n",
                Median(autoSpeedups), cores);
    std::printf("cli_queue_auto_speedup_vs_jobs1: %.2f (goal >= 1.0)\n", Median(autoVsOne));
    std::printf("cli_queue_peak_memory_mib_per_running_item: %.1f (goal <= 40)\n", peakPerItem);
    // Goals are only printed; missing one does not change the exit code.
    return 0;
}
