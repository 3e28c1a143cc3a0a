// Screenshots of the board view for docs/: a .qmb and a .qia that clipvane-cli converted from
// sources lavfi generates here, in Korean and in English. Run under a display server
// (xvfb-run) or offscreen:
//   clipvane_boardview_screenshots OUTPUT_FOLDER
#include "texts/languagechoice.h"
#include "ui/boardviewdlg.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cstdio>

namespace {

// The exit status is checked as well as the code, because the code means nothing after a crash. A
// tool that does not start or takes over two minutes also gives false.
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Takes one picture and returns false when the language cannot be loaded, the view has no frame or
// the picture cannot be saved. The translator is installed before the view is built, so that its
// texts are made in the wanted language.
bool Shoot(const QString& language, const QString& file, const QString& out, bool movie) {
    QTranslator translator;
    const bool english = language == QLatin1String("en");
    if (english && !translator.load(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm"))) {
        std::fprintf(stderr, "no English resources in %s/Lang\n", CLIPVANE_BIN_DIR);
        return false;
    }
    if (english) {
        QCoreApplication::installTranslator(&translator);
    }
    bool ok = false;
    {
        // The inner block destroys the view before the translator is removed, so the removal
        // cannot change a window still in use.
        CBoardViewDlg view;
        view.SetModuleSize(QSize(16, 16));
        view.show();
        view.OpenFile(file, QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
        QTest::qWait(movie ? 1300 : 300); // let it play a while
        if (movie) {
            // Pausing keeps the frame still while the window repaints and is grabbed.
            view.findChild<QPushButton*>(QStringLiteral("playButton"))->click();
        }
        QTest::qWait(100);
        ok = !view.Movie().frames.empty() && view.grab().save(out);
    }
    // Does nothing when no translator was installed, as for Korean.
    QCoreApplication::removeTranslator(&translator);
    return ok;
}

} // namespace

// Exits with 2 for wrong arguments, 1 when a tool or a screenshot fails and 0 when all four
// pictures are written.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipvane_boardview_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir work;
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString cli = QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli");
    const QString clip = work.filePath(QStringLiteral("clip.mp4"));
    const QString still = work.filePath(QStringLiteral("still.png"));
    const QString qmb = work.filePath(QStringLiteral("demo.qmb"));
    const QString qia = work.filePath(QStringLiteral("demo.qia"));
    // The order matters: both sources must exist before they are converted, and the first failure
    // skips the remaining commands.
    if (!Run(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                      "testsrc2=size=640x320:rate=30:duration=4", "-pix_fmt", "yuv420p", clip}) ||
        !Run(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x320",
                      "-frames:v", "1", still}) ||
        !Run(cli, {"convert", clip, qmb}) || !Run(cli, {"convert", still, qia})) {
        std::fprintf(stderr, "the board files could not be made\n");
        return 1;
    }
    bool ok = true;
    for (const QString& language : {QStringLiteral("ko"), QStringLiteral("en")}) {
        // Shoot stands left of &&, so an earlier failure does not keep the later pictures from
        // being taken.
        ok = Shoot(language, qmb, out + QStringLiteral("/boardview-%1-qmb.png").arg(language),
                   true) &&
             ok;
        ok = Shoot(language, qia, out + QStringLiteral("/boardview-%1-qia.png").arg(language),
                   false) &&
             ok;
    }
    std::printf("%s\n", ok ? "screenshots written" : "screenshots failed");
    return ok ? 0 : 1;
}
