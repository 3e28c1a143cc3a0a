// The board view's work per frame against the file's own frame period, on one core: decoding
// (the readers, and ffmpeg for .qmb) and painting the dots at the view's opening size. Files
// made by clipvane-cli convert from sources that lavfi generates here: a 1024 x 512 .qmd at
// 30 fps and a 128 x 64 .qmb. The baseline is the frame period the header gives.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "engine/readers/boardmovie.h"
#include "ui/boarddotswnd.h"
#include "ui/boardviewdlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <sched.h>

#include <cstdio>

namespace {

bool PinToOneCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    return sched_setaffinity(0, sizeof(one), &one) == 0; // ffmpeg inherits it
}

// Decodes `file`, then paints every frame as the view does at its opening size; the work per
// frame over the frame period.
bool Measure(const char* name, const QString& file, const QString& ffmpeg) {
    QElapsedTimer clock;
    clock.start();
    const BoardMovie movie = LoadBoardMovie(file, ffmpeg);
    const double decodeSeconds = clock.nsecsElapsed() / 1e9;
    if (movie.frames.empty() || !movie.report.Sound()) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(movie.FirstProblem()));
        return false;
    }
    CBoardDotsWnd dots;
    dots.resize(CBoardViewDlg::DotsSizeFor(QSize(movie.boardWidth, movie.boardHeight)));
    QImage target(dots.size(), QImage::Format_RGB32);
    clock.restart();
    for (const BoardMovieFrame& frame : movie.frames) {
        dots.SetPicture(frame.picture);
        QPainter painter(&target);
        dots.render(&painter);
    }
    const double paintSeconds = clock.nsecsElapsed() / 1e9;
    const double frames = static_cast<double>(movie.frames.size());
    const double perFrame = (decodeSeconds + paintSeconds) / frames;
    const double period = static_cast<double>(movie.framePeriodUs) / 1e6;
    std::fprintf(stderr,
                 "%s: %zu frames of %d x %d, decode %.2f ms and paint %.2f ms per frame, "
                 "period %.1f ms\n",
                 name, movie.frames.size(), movie.boardWidth, movie.boardHeight,
                 1000 * decodeSeconds / frames, 1000 * paintSeconds / frames, 1000 * period);
    std::printf("%s: %.3f (goal <= 0.25)\n", name, perFrame / period);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    BenchFolder folder("view-decode");
    if (!folder.ready || !PinToOneCore()) {
        std::fprintf(stderr, "view-decode: no folder or no single core\n");
        return 1;
    }
    const QString ffmpeg = folder.paths.ffmpegPath;
    const QString cli = QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli");
    const QString source = folder.root + QStringLiteral("clip.mp4");
    if (!MakeClip(ffmpeg, source, 10, folder.root)) {
        std::fprintf(stderr, "view-decode: ffmpeg could not make the clip\n");
        return 1;
    }
    const QString qmd = folder.root + QStringLiteral("big.qmd");
    const QString qmb = folder.root + QStringLiteral("small.qmb");
    if (!RunBare(cli, {"convert", source, qmd, "--modules", "64x32", "--fps", "30"}, folder.root) ||
        !RunBare(cli, {"convert", source, qmb, "--fps", "30"}, folder.root)) {
        std::fprintf(stderr, "view-decode: clipvane-cli convert failed\n");
        return 1;
    }
    const bool ok = Measure("board_view_qmd_1024x512_decode_and_paint_vs_period", qmd, ffmpeg) &&
                    Measure("board_view_qmb_128x64_decode_and_paint_vs_period", qmb, ffmpeg);
    return ok ? 0 : 1;
}
