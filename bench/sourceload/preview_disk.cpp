// The preview frames' disk use per minute of a 30 fps source: a 60 s 1080p clip loaded as the
// window loads it (1800 frames at 320 x 180), the bytes of the frames in clip/, for the
// benchmarks' usual test pattern and for the same pattern under camera-like grain, which
// compresses worse. Against the BMP frames the same pixels made (ffmpeg's BMP encoder, run in
// the same run), and the load's time against that BMP extraction (median of three rounds).
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/base/filehelpers.h"
#include "engine/media/mediacommands.h"
#include "engine/media/sourceload.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kRounds = 3;

double MegabytesIn(const QString& folder) {
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes / 1e6;
}

// ffmpeg's BMP frames of the preview: the preview command with a BMP output.
QStringList BmpFrameArguments(const QString& source, const QString& folder, const MediaInfo& m) {
    return {"-i",           source,
            "-vf",          QStringLiteral("scale=%1:%2").arg(m.previewWidth).arg(m.previewHeight),
            "-preset",      "ultrafast",
            "-vb",          "2000k",
            "-x264-params", "keyint=2:min-keyint=0",
            "-pix_fmt",     "yuv420p",
            "-y",           folder + QStringLiteral("img_%04d.bmp")};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchFolder folder("preview_disk");
    if (!folder.ready) {
        return 1;
    }
    const QString& root = folder.root;
    const ToolPaths& paths = folder.paths;
    const struct {
        const char* name;
        const char* lavfi;
    } sources[] = {
        {"", "testsrc2=size=1920x1080:rate=30:duration=60"},
        {"_grainy", "testsrc2=size=1920x1080:rate=30:duration=60,noise=alls=8:allf=t"},
    };
    const QString bmpFolder = root + QStringLiteral("bmp/");
    QDir().mkpath(bmpFolder);
    for (const auto& s : sources) {
        std::fprintf(stderr, "preview_disk: generating a 60 s 1080p clip%s...\n", s.name);
        const QString source = root + QStringLiteral("clip%1.mp4").arg(QLatin1String(s.name));
        if (!RunBare(paths.ffmpegPath,
                     {"-v", "error", "-f", "lavfi", "-i", QLatin1String(s.lavfi), "-c:v", "libx264",
                      "-preset", "ultrafast", "-crf", "23", "-pix_fmt", "yuv420p", "-y", source},
                     root)) {
            std::fprintf(stderr, "preview_disk: ffmpeg could not make the clip\n");
            return 1;
        }
        std::vector<double> times;
        double pngMb = 0, bmpMb = 0;
        int frames = 0;
        for (int round = 0; round <= kRounds; ++round) { // round 0 warms the caches
            double loadMs = 0, bmpMs = 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((round + turn) % 2 == 0) {
                    NullProgress progress;
                    QElapsedTimer t;
                    t.start();
                    const SourceLoad load = LoadSource(source, paths, progress);
                    loadMs = t.nsecsElapsed() / 1e6;
                    if (!load.outcome) {
                        std::fprintf(stderr, "preview_disk: %s\n", qPrintable(load.outcome.detail));
                        return 1;
                    }
                    frames = load.media.frameCount;
                    pngMb = MegabytesIn(paths.clipFolder);
                } else {
                    DeleteFilesInFolder(bmpFolder);
                    MediaInfo size;
                    size.previewWidth = 320;
                    size.previewHeight = 180;
                    QElapsedTimer t;
                    t.start();
                    if (!RunBare(paths.ffmpegPath, BmpFrameArguments(source, bmpFolder, size),
                                 root)) {
                        std::fprintf(stderr, "preview_disk: the BMP extraction failed\n");
                        return 1;
                    }
                    bmpMs = t.nsecsElapsed() / 1e6;
                    bmpMb = MegabytesIn(bmpFolder);
                }
            }
            if (round > 0) {
                times.push_back(loadMs / bmpMs);
                std::fprintf(stderr, "  round %d: load %.0f ms, bare BMP extraction %.0f ms\n",
                             round, loadMs, bmpMs);
            }
        }
        if (frames != 1800) {
            std::fprintf(stderr, "preview_disk: %d frames, not 1800\n", frames);
            return 1;
        }
        std::fprintf(stderr, "preview_disk: PNG frames %.1f MB, BMP frames %.1f MB\n", pngMb,
                     bmpMb);
        // The goal holds for the usual pattern; grain that survives the scaling is a worst case.
        std::printf("preview_frames_mb_per_minute_30fps%s: %.1f (%s)\n", s.name, pngMb,
                    s.name[0] == '\0' ? "goal <= 120" : "no goal: per-frame grain, a worst case");
        std::printf("preview_frames_vs_bmp_frames_bytes%s: %.2f (no goal)\n", s.name,
                    pngMb / bmpMb);
        std::printf("preview_load_vs_bare_bmp_extraction%s: %.2f (no goal: the load also "
                    "probes)\n",
                    s.name, Median(times));
        QFile::remove(source);
    }
    return 0;
}
