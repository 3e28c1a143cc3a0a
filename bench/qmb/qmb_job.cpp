// A whole .qmb job (encode, two length listings, the cut and the assembly) on a 60 s 1080p
// clip for an 8 x 4 board of 16 x 16 modules, against the bare ffmpeg encode the job starts,
// on the same clip in the same run. Also prints the peak memory of this process.
#include "bench/support/benchtools.h"
#include "engine/base/toolrunner.h"
#include "engine/media/mediacommands.h"
#include "engine/writers/qmbwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 5;

// Reads the timer without stopping it, so one run can be read several times, each reading a little
// later than the last.
double Seconds(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e9;
}

// Returns false both when the program cannot start and when it ends with a nonzero exit code. The
// code is read only after WaitForTool returns, so a caller's timing covers the whole run, start
// included.
bool RunTool(const QString& program, const QStringList& arguments) {
    ToolLaunch launch;
    if (!StartTool(launch, program, arguments, QString())) {
        return false;
    }
    WaitForTool(launch);
    return launch.ExitCode() == 0;
}

// RUSAGE_CHILDREN gives the largest single child already waited for, not the sum of the children.
double PeakMiB(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0; // KiB on Linux
}

// Notes when the encode ended (the step to 800), so the work after it can be timed apart.
class EncodeEndClock final : public ProgressSink {
public:
    void StartProgressCreep(int) override {}
    void SetProgress(int position, int) override {
        // The timer restarts at each job's step to 800, so one sink serves all rounds.
        if (position == 800) {
            timer.start();
        }
    }
    void StopProgressCreep() override {}
    QElapsedTimer timer;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg is needed on PATH\n");
        return 1;
    }
    // Holds the clip, the work folder and both outputs, and removes them when main returns, early
    // returns included.
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    QElapsedTimer timer;
    timer.start();
    if (!RunTool(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                          "testsrc2=size=1920x1080:rate=30:duration=60", "-pix_fmt", "yuv420p",
                          "-c:v", "libx264", "-preset", "ultrafast", clip})) {
        std::fprintf(stderr, "cannot make the test clip\n");
        return 1;
    }
    std::fprintf(stderr, "clip made in %.1f s\n", Seconds(timer));

    ToolPaths paths;
    paths.ffmpegPath = ffmpeg;
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    paths.clipTempFolder = dir.filePath(QStringLiteral("clip/temp/"));
    QDir().mkpath(paths.clipTempFolder);
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    // In thousandths of the source size: 320 / 1920 = 0.1666..., cut to 166.
    media.previewScale = 166;
    media.previewWidth = 320;
    media.previewHeight = 180;
    EncodeEndClock progress;
    ConvertParams params; // 8 x 4 modules of 16 x 16, 30 fps
    params.sourcePath = clip;
    params.outputPath = dir.filePath(QStringLiteral("out.qmb"));
    // The crop is in preview pixels and covers the whole 320 x 180 frame, so the job encodes the
    // full picture as the bare command does.
    params.crop.width = 320;
    params.crop.height = 180;
    const QString bareStream = dir.filePath(QStringLiteral("bare.264"));
    // The board's size in pixels, 8 * 16 = 128 by 4 * 16 = 64, so both sides scale to the same
    // output.
    const QStringList bareArguments = EncodeScaledArguments(clip, bareStream, 30, 128, 64);

    // Start values far above a real run, so the first round replaces them.
    double bestBare = 1e9;
    double bestJob = 1e9;
    double bestBareCpu = 1e9;
    double bestJobCpu = 1e9;
    double bestAfterEncode = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        double cpu = CpuSeconds();
        timer.restart();
        if (!RunTool(ffmpeg, bareArguments)) {
            std::fprintf(stderr, "the bare encode failed\n");
            return 1;
        }
        // Kept in a variable because the timer is restarted for the job below.
        const double bare = Seconds(timer);
        bestBare = std::min(bestBare, bare);
        bestBareCpu = std::min(bestBareCpu, CpuSeconds() - cpu);

        cpu = CpuSeconds();

        timer.restart();
        const Outcome result = WriteQmbFile(params, {media, paths, progress, 0});
        if (!result.ok) {
            std::fprintf(stderr, "the job failed: %s\n", qPrintable(result.detail));
            return 1;
        }
        bestJob = std::min(bestJob, Seconds(timer));
        // Must be read before the next round, whose job restarts this timer.
        bestAfterEncode = std::min(bestAfterEncode, Seconds(progress.timer));
        bestJobCpu = std::min(bestJobCpu, CpuSeconds() - cpu);
        std::fprintf(stderr, "round %d: bare encode %.2f s, job %.2f s\n", round + 1, bare,
                     Seconds(timer));
    }
    // Each minimum is taken on its own, so a ratio may pair different rounds: bare 10.0 and 9.8 s
    // with jobs of 10.5 and 10.6 s give 10.5 / 9.8 = 1.07.
    std::printf("qmb_job_vs_bare_encode: %.2f (goal <= 1.10; best of %d: job %.2f s, bare encode "
                "%.2f s; after the encode %.3f s; CPU time ratio %.2f; output %lld bytes)\n",
                bestJob / bestBare, kRounds, bestJob, bestBare, bestAfterEncode,
                bestJobCpu / bestBareCpu,
                static_cast<long long>(QFileInfo(params.outputPath).size()));
    std::printf("qmb_job_peak_memory_mib: %.1f (this process; ffmpeg %.1f)\n", PeakMiB(RUSAGE_SELF),
                PeakMiB(RUSAGE_CHILDREN));
    return 0;
}
