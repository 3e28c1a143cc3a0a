// "Preview on board" for a 1080p source to a 128 x 64 .qmb: the time until its first frame can
// be shown (the trial conversion of the first 5 s and the decoding of its first picture), over
// the bare ffmpeg encode of 5 s of the source at the board size, measured in the same run. The
// time until the whole trial is decoded is printed as well.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/job/boardpreviewjob.h"
#include "engine/media/mediacommands.h"
#include "engine/media/sourceload.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kRounds = 3;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    BenchFolder folder("preview-first-frame");
    if (!folder.ready) {
        return 1;
    }
    ToolPaths paths = folder.paths;
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    const QString source = folder.root + QStringLiteral("clip.mp4");
    if (!MakeClip(paths.ffmpegPath, source, 20, folder.root)) {
        std::fprintf(stderr, "preview-first-frame: ffmpeg could not make the clip\n");
        return 1;
    }
    // What the window knows of the source once it is loaded: 1920 x 1080 shown at 320 x 180.
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    media.frameCount = 600;
    media.frameDurationMs = 33;
    media.previewScale = 166;
    media.previewWidth = 320;
    media.previewHeight = 180;
    ConvertParams params;
    params.sourcePath = source;
    params.outputPath = folder.root + QStringLiteral("never written.qmb");
    params.crop = {0, 0, 320, 180};

    // The bare encode: 5 s of the source scaled to the board, as the writer's encode runs it.
    QStringList bare = EncodeScaledArguments(source, folder.root + QStringLiteral("bare.264"),
                                             params.fps, 128, 64);
    bare.insert(bare.size() - 1, QStringLiteral("-t"));
    bare.insert(bare.size() - 1, QString::number(kBoardPreviewSeconds));
    std::vector<double> encode;
    std::vector<double> preview;
    std::vector<double> decoded;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        if (!RunBare(paths.ffmpegPath, bare, folder.root)) {
            std::fprintf(stderr, "preview-first-frame: the bare encode failed\n");
            return 1;
        }
        encode.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        double firstFrame = 0;
        const BoardPreviewResult result =
            RunBoardPreview(params, media, paths, {},
                            [&](const BoardMovie&) { firstFrame = clock.nsecsElapsed() / 1e9; });
        decoded.push_back(clock.nsecsElapsed() / 1e9);
        preview.push_back(firstFrame);
        if (!result.outcome || result.movie.frames.empty() || firstFrame <= 0) {
            std::fprintf(stderr, "preview-first-frame: %s %s\n", qPrintable(result.outcome.detail),
                         qPrintable(result.movie.FirstProblem()));
            return 1;
        }
    }
    const double e = Median(encode);
    const double p = Median(preview);
    std::fprintf(stderr,
                 "preview-first-frame: bare encode %.2f s, preview to first frame %.2f s, to the "
                 "whole movie %.2f s\n",
                 e, p, Median(decoded));
    std::printf("board_preview_first_frame_vs_bare_5s_encode: %.2f (goal <= 1.25)\n", p / e);
    return 0;
}
