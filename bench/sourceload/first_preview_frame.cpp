// How soon a load has its first preview frame to show, for 10 s and 600 s 1080p clips: from
// the start of LoadSource (probe included) until the first frame is complete in the staging
// folder and read as a picture, against bare ffmpeg's extraction command writing its first
// frame, in the same run. The load is cancelled once the frame is there, the bare ffmpeg
// killed. Each figure is the median of five rounds; the sides alternate. Also the peak memory
// of this process.
#include "bench/support/benchtools.h"
#include "engine/base/filehelpers.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"
#include "engine/picture/plainpng.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int kRounds = 5;

// Ends the load at its first complete frame, noting when that was.
class FirstFrameWatch final : public LoadWatcher {
public:
    explicit FirstFrameWatch(const QElapsedTimer& clock) : clock_(clock) {}
    void LoadBegins(const MediaInfo&, const QString& folder, int) override { folder_ = folder; }
    void FramesArrived(int available) override {
        if (ms_ < 0 && available >= 1 && !QImage(PreviewFramePath(folder_, 1)).isNull()) {
            ms_ = clock_.nsecsElapsed() / 1e6;
        }
    }
    bool CancelRequested() override { return ms_ >= 0; }
    double Ms() const { return ms_; }

private:
    const QElapsedTimer& clock_;
    QString folder_;
    double ms_ = -1;
};

// Milliseconds until bare ffmpeg's first frame is complete (the second exists, or the first
// is a whole PNG file); negative on failure.
double BareFirstFrameMs(const QString& ffmpeg, const QString& source, const QString& folder) {
    DeleteFilesInFolder(folder);
    const PreviewSize size = PreviewSizeOf(1920, 1080);
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setWorkingDirectory(folder);
    QElapsedTimer t;
    t.start();
    p.start(ffmpeg, ExtractPreviewArguments(source, folder, size.width, size.height));
    const auto firstFrameDone = [&] {
        return QFileInfo::exists(PreviewFramePath(folder, 2)) ||
               PngFileComplete(PreviewFramePath(folder, 1));
    };
    double ms = -1;
    for (;;) {
        const bool ended = p.waitForFinished(1);
        if (firstFrameDone()) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
        if (ended) {
            break;
        }
    }
    p.kill();
    p.waitForFinished(-1);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/clipvane-first-frame-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "first_preview_frame: no temporary folder\n");
        return 1;
    }
    const QString root = dir.path() + u'/';
    const ToolPaths paths = ResolveToolPaths(root, root);
    const QString bareFolder = root + QStringLiteral("bare/");
    if (!PrepareWorkFolders(paths) || !QDir().mkpath(bareFolder)) {
        std::fprintf(stderr, "first_preview_frame: cannot make the work folders\n");
        return 1;
    }
    for (const int seconds : {10, 600}) {
        const QString source = root + QStringLiteral("clip %1 s.mp4").arg(seconds);
        if (!MakeClip(paths.ffmpegPath, source, seconds, root)) {
            std::fprintf(stderr, "first_preview_frame: ffmpeg could not make the clip\n");
            return 1;
        }
        std::vector<double> ratios;
        for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
            double bareMs = -1, loadMs = -1;
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    bareMs = BareFirstFrameMs(paths.ffmpegPath, source, bareFolder);
                } else {
                    NullProgress progress;
                    QElapsedTimer clock;
                    FirstFrameWatch watch(clock);
                    clock.start();
                    const SourceLoad load =
                        LoadSource(source, paths, progress, LoadScope::AllFrames, &watch);
                    loadMs = load.cancelled ? watch.Ms() : -1;
                }
            }
            if (bareMs < 0 || loadMs < 0) {
                std::fprintf(stderr, "first_preview_frame: a run failed at %d s\n", seconds);
                return 1;
            }
            if (round > 0) {
                ratios.push_back(loadMs / bareMs);
                std::fprintf(stderr, "  %d s round %d: load %.0f ms, bare ffmpeg %.0f ms\n",
                             seconds, round, loadMs, bareMs);
            }
        }
        std::printf("first_preview_frame_vs_bare_first_frame_%ds: %.2f (goal <= 1.25)\n", seconds,
                    Median(ratios));
        QFile::remove(source);
    }
    std::printf("first_preview_frame_peak_memory_mib: %.1f (goal <= 40)\n", OwnPeakMiB());
    return 0;
}
