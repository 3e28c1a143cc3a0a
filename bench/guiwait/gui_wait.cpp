// CPU used by the converter window while it waits for a 10 s ffmpeg run, over that run's wall
// time, with the preview playing and the progress bar creeping as during a conversion.
// Measured in the same run: the idle window with the preview playing (no tool), and the same
// wait done as a back-to-back poll of the tool's state.
#include "engine/base/toolrunner.h"
#include "ui/convertdlg.h"
#include "widgets/scriptedprompts.h"

#include "bench/support/benchdisplay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // this process only; the tool's time is its own
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double CpuPerWall(const std::function<void()>& work) {
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    work();
    return (CpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
}

// ffmpeg reading a generated source at its own rate: about `seconds` of wall time, little CPU.
void StartPacedTool(ToolLaunch& launch, int seconds) {
    const QStringList arguments{"-v",       "error",
                                "-nostdin", "-re",
                                "-f",       "lavfi",
                                "-i",       "testsrc2=size=320x240:rate=25",
                                "-t",       QString::number(seconds),
                                "-f",       "null",
                                "-"};
    if (!StartTool(launch, QStringLiteral("ffmpeg"), arguments, QString())) {
        std::fprintf(stderr, "ffmpeg could not be started\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    DrawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QTemporaryDir work;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    ToolPaths paths = ResolveToolPaths(work.path(), work.path());
    PrepareWorkFolders(paths);

    const QString clip = work.filePath(QStringLiteral("clip.mp4"));
    QProcess make;
    make.start(QStringLiteral("ffmpeg"),
               {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-t",
                "4", "-pix_fmt", "yuv420p", clip});
    if (!make.waitForFinished(60000) || make.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }

    MediaInfo media;
    int language = 1;
    ScriptedPrompts prompts;
    CConvertDlg dialog(paths, media, language, prompts);
    dialog.show();
    prompts.AnswerNextFileDialog(clip);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("fileButton")), Qt::LeftButton);
    if (!prompts.Messages().isEmpty() || media.frameCount < 2) {
        std::fprintf(stderr, "the clip did not load\n");
        return 1;
    }
    std::fprintf(stderr, "preview: %d frames every %d ms\n", media.frameCount,
                 media.frameDurationMs);

    // The idle window with the preview playing, for three seconds.
    const double idle = CpuPerWall([] { QTest::qWait(3000); });

    // As during a conversion: busy layout, the bar creeping at 2 ms toward its ceiling.
    auto busy = [&](const std::function<void(ToolLaunch&)>& wait) {
        dialog.EnableJobControls(false);
        dialog.SetProgress(0, 800);
        dialog.StartProgressCreep(2);
        ToolLaunch launch;
        StartPacedTool(launch, 10);
        const double ratio = CpuPerWall([&] { wait(launch); });
        dialog.StopProgressCreep();
        dialog.EnableJobControls(true);
        return ratio;
    };
    const double waited = busy([](ToolLaunch& launch) { WaitForTool(launch); });
    const double polled = busy([](ToolLaunch& launch) {
        while (launch.process->state() != QProcess::NotRunning) {
            launch.process->waitForFinished(0);
            PumpPendingMessages();
        }
    });

    std::printf("gui_wait_cpu_per_wall: %.3f (goal <= 0.05; idle window with the preview %.3f, "
                "back-to-back poll %.2f)\n",
                waited, idle, polled);
    return 0;
}
