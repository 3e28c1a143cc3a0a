// Screenshots of the main window for docs/: Korean and English, idle with a loaded movie, busy
// during a conversion (the stage and its percentage on the bar) and done (the result line with
// its folder link), with a saved board chosen and a field edited (convertdlg-<language>-board.png),
// with a wide .qma board and its shape kept (convertdlg-<language>-shape.png) and the Colour...
// dialog (colourdlg-<language>.png); with --portrait NAME only the window with a portrait phone
// clip loaded (convertdlg-<language>-portrait-NAME.png). Run under a display server (xvfb-run) or
// offscreen:
//   clipvane_screenshots OUTPUT_FOLDER [--portrait NAME]
#include "tests/support/shotlanguage.h"
#include "texts/boardstore.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/colourcorrectiondlg.h"
#include "ui/convertdlg.h"
#include "ui/queuecontroller.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

bool MakeClip(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25", "-t",
                  "30", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// A phone held upright: 1280 x 720 frames with a display matrix that turns them by 90 degrees.
bool MakePortraitClip(const QString& path, const QString& workFolder) {
    const QString landscape = workFolder + QStringLiteral("/landscape.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-t",
                  "4", "-pix_fmt", "yuv420p", landscape});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        return false;
    }
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", landscape, "-c", "copy",
                                            "-metadata:s:v", "rotate=90", path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

bool Shoot(const QString& language, const QString& clip, const QString& outFolder,
           const QString& workFolder, const QString& portraitName) {
    const bool english = language == QLatin1String("en");
    const ShotLanguage shotLanguage(english);
    if (!shotLanguage.Ready()) {
        return false;
    }

    ToolPaths paths = ResolveToolPaths(workFolder, workFolder);
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    paths.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
    PrepareWorkFolders(paths);
    MediaInfo media;
    int languageChoice = english ? kLanguageEnglish : kLanguageKorean;
    ScriptedPrompts prompts;
    bool ok = true;
    BoardProfile shopFront;
    shopFront.name = english ? QStringLiteral("Shop front") : QStringLiteral("가게 앞");
    shopFront.moduleWidth = shopFront.moduleHeight = 32;
    shopFront.correction = {true, {2.5, 2.5, 2.5}, 80, {100, 95, 90}};
    {
        // The window's defaults, only this language's board, and none chosen yet.
        const auto store = OpenClipvaneSettings();
        store->remove(QStringLiteral("GLBSET"));
        store->remove(QStringLiteral("Crop"));
        for (const QString& name : BoardNames(*store)) {
            ok = RemoveBoard(*store, name).ok && ok;
        }
        ok = StoreBoard(*store, shopFront, false).ok && ok;
    }
    {
        // An empty queue, as the program gives the window.
        QueueController queue(paths, workFolder + QStringLiteral("/queue-%1.json").arg(language),
                              {paths.clipTempFolder, QStringLiteral("job")});
        CConvertDlg dialog(paths, media, languageChoice, prompts);
        dialog.SetQueue(&queue);
        dialog.show();
        prompts.AnswerNextFileDialog(clip);
        QTest::mouseClick(dialog.findChild<QPushButton*>("fileButton"), Qt::LeftButton);
        QTest::qWait(1200); // let the preview play
        if (!portraitName.isEmpty()) {
            const QString shot =
                outFolder +
                QStringLiteral("/convertdlg-%1-portrait-%2.png").arg(language, portraitName);
            ok = dialog.grab().save(shot) && ok;
            return ok;
        }
        const QString idle = outFolder + QStringLiteral("/convertdlg-%1-idle.png").arg(language);
        ok = dialog.grab().save(idle) && ok;

        prompts.AnswerNextFileDialog(workFolder + QStringLiteral("/clip-out.qmb"));
        const QString busy = outFolder + QStringLiteral("/convertdlg-%1-busy.png").arg(language);
        // Taken from the event loop that serves the job's tool runs, once the bar has moved.
        bool busyTaken = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const auto* bar = dialog.findChild<QProgressBar*>("progressBar");
            // Mid-encode, the stage's own percentage on the bar.
            if (!busyTaken && bar->isVisible() && bar->value() >= 150 &&
                bar->text().endsWith(u'%')) {
                busyTaken = true;
                ok = dialog.grab().save(busy) && ok;
            }
        });
        poll.start(20);
        QTest::mouseClick(dialog.findChild<QPushButton*>("convertButton"), Qt::LeftButton);
        poll.stop();
        if (!busyTaken) {
            std::fprintf(stderr, "the job ended before the busy screenshot\n");
            ok = false;
        }
        QTest::qWait(300);
        const QString done = outFolder + QStringLiteral("/convertdlg-%1-done.png").arg(language);
        ok = dialog.grab().save(done) && ok;

        for (const auto& m : prompts.Messages()) {
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        }
        // A saved board chosen, then a field edited.
        auto* boards = dialog.findChild<QComboBox*>("boardCombo");
        boards->setFocus();
        QTest::keyClick(boards, Qt::Key_Down);
        auto* across = dialog.findChild<QLineEdit*>("modulesAcrossEdit");
        across->setFocus();
        across->selectAll();
        QTest::keyClicks(across, QStringLiteral("6"));
        QTest::keyClick(across, Qt::Key_Return);
        QTest::qWait(300);
        ok = dialog.grab().save(outFolder +
                                QStringLiteral("/convertdlg-%1-board.png").arg(language)) &&
             ok;
        // A wide .qma board: its real rate beside its size, and the crop kept to its shape.
        QTest::mouseClick(dialog.findChild<QRadioButton*>("qmaRadio"), Qt::LeftButton);
        across->setFocus();
        across->selectAll();
        QTest::keyClicks(across, QStringLiteral("32"));
        QTest::keyClick(across, Qt::Key_Return);
        QTest::mouseClick(dialog.findChild<QCheckBox*>("keepShapeCheck"), Qt::LeftButton);
        QTest::qWait(300);
        ok = dialog.grab().save(outFolder +
                                QStringLiteral("/convertdlg-%1-shape.png").arg(language)) &&
             ok;
        // The Colour... dialog with a usual LED board's correction.
        ColourCorrectionDlg colour({true, {2.5, 2.5, 2.5}, 80, {100, 95, 90}}, &dialog);
        colour.show();
        QTest::qWait(100);
        ok =
            colour.grab().save(outFolder + QStringLiteral("/colourdlg-%1.png").arg(language)) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool portrait = argc == 4 && QLatin1String(argv[2]) == QLatin1String("--portrait");
    if (argc != 2 && !portrait) {
        std::fprintf(stderr, "usage: clipvane_screenshots OUTPUT_FOLDER [--portrait NAME]\n");
        return 2;
    }
    const QString portraitName = portrait ? QString::fromLocal8Bit(argv[3]) : QString();
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // A fixed folder, so the source path shown in the pictures stays the same from run to run.
    QDir work(QDir::tempPath() + QStringLiteral("/clipvane-demo"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("clips"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const QString clip = work.filePath(portrait ? QStringLiteral("clips/phone.mp4")
                                                : QStringLiteral("clips/demo.mp4"));
    if (portrait ? !MakePortraitClip(clip, work.path()) : !MakeClip(clip)) {
        std::fprintf(stderr, "ffmpeg could not make the clip\n");
        return 1;
    }
    bool ok = true;
    for (const QString& language : {QStringLiteral("ko"), QStringLiteral("en")}) {
        ok = Shoot(language, clip, out, work.path(), portraitName) && ok;
    }
    work.removeRecursively();
    std::printf("%s\n", ok ? "screenshots written" : "screenshots failed");
    return ok ? 0 : 1;
}
