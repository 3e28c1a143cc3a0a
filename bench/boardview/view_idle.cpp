// CPU of the board view while it plays a 128 x 64 .qmb at 30 fps, over the wall time: the cost
// of the animation itself. Baseline in the same run: the same window paused, showing a frame.
#include "bench/support/benchfolder.h"
#include "bench/support/benchtools.h"
#include "ui/boardviewdlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

// At the goal of 0.05, five seconds of playing may use 0.25 s of CPU.
constexpr int kSeconds = 5;

// User plus system time of this process, all its threads included; a child still running, such as
// ffmpeg, is not counted.
double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// qWait keeps the event loop running, so the view's timers and paints go on during the
// measurement. Dividing by the measured wall time, not by `seconds`, allows for a wait that
// overruns.
double CpuPerWall(int seconds) {
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = OwnCpuSeconds();
    QTest::qWait(seconds * 1000);
    return (OwnCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The platform is read when QApplication is constructed, so this has to come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    BenchFolder folder("view-idle");
    if (!folder.ready) {
        return 1;
    }
    const QString cli = QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli");
    const QString source = folder.root + QStringLiteral("clip.mp4");
    const QString qmb = folder.root + QStringLiteral("small.qmb");
    if (!MakeClip(folder.paths.ffmpegPath, source, 10, folder.root) ||
        !RunBare(cli, {"convert", source, qmb, "--fps", "30"}, folder.root)) {
        std::fprintf(stderr, "view-idle: the file could not be made\n");
        return 1;
    }
    CBoardViewDlg view;
    view.show();
    view.OpenFile(qmb, folder.paths.ffmpegPath);
    // Nothing here presses play: opening the file must have started it.
    if (view.Movie().frames.empty() || !view.Playback().Playing()) {
        std::fprintf(stderr, "view-idle: %s\n", qPrintable(view.Movie().FirstProblem()));
        return 1;
    }
    QTest::qWait(500); // settle
    // The clip has about 300 frames and the measurement spans about 150, so playback can't loop
    // round to this same index.
    const int before = view.Playback().Index();
    const double playing = CpuPerWall(kSeconds);
    const bool moved = view.Playback().Index() != before;
    // Pauses as a user would; the lookup depends on the button's object name.
    view.findChild<QPushButton*>(QStringLiteral("playButton"))->click();
    const double paused = CpuPerWall(2);
    std::fprintf(stderr, "view-idle: %zu frames, playing %.4f, paused %.4f CPU/wall (%s)\n",
                 view.Movie().frames.size(), playing, paused, moved ? "frames moved" : "stuck");
    // A stuck view would use hardly any CPU and seem to meet the goal, so it fails instead of
    // printing a figure.
    if (!moved) {
        return 1;
    }
    std::printf("board_view_playing_128x64_cpu_vs_wall: %.4f (goal <= 0.05; paused %.4f)\n",
                playing, paused);
    return 0;
}
