// Screenshots of the Queue window for docs/, in Korean and in English: four items, one done
// with its size, one failed with its cause, one converting with its percentage and one
// waiting. Run under a display server (xvfb-run) or offscreen:
//   clipvane_queue_screenshots OUTPUT_FOLDER
#include "tests/support/shotdemo.h"
#include "tests/support/shotlanguage.h"
#include "texts/languagechoice.h"
#include "texts/queuesettings.h"
#include "texts/settings.h"
#include "ui/convertdlg.h"
#include "ui/queuecontroller.h"
#include "ui/queuewindow.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The lavfi input format is already set here, so `arguments` starts with its own -i, followed by
// output options. False when ffmpeg can't start, takes over a minute or exits with an error; an
// existing file is overwritten.
bool MakeMedia(const QString& path, const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-v", "error", "-y", "-f", "lavfi"} + arguments + QStringList{path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// Serves events until `done` holds (a minute at most).
bool WaitFor(const std::function<bool()>& done) {
    // 1200 rounds of 50 ms. `done` is asked before each wait and once more on return, so a
    // condition met during the last wait still counts.
    for (int i = 0; i < 1200 && !done(); ++i) {
        QTest::qWait(50);
    }
    return done();
}

bool Shoot(const QString& language, const QString& outFolder, const QString& workFolder) {
    const bool english = language == QLatin1String("en");
    const ShotLanguage shotLanguage(english);
    if (!shotLanguage.Ready()) {
        return false;
    }

    ToolPaths paths = ResolveToolPaths(workFolder, workFolder);
    // These two tools come from the build's own folder; the paths are set before the queue and the
    // window receive them.
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    paths.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
    PrepareWorkFolders(paths);
    const QString sources = workFolder + QStringLiteral("/sources/");
    const QString out = workFolder + QStringLiteral("/out-%1/").arg(language);
    QDir().mkpath(sources);
    QDir().mkpath(out);
    StoreQueueOutputFolder(*OpenClipvaneSettings(), out);
    const QStringList movie{"-t", "4", "-pix_fmt", "yuv420p"};
    // The chain ends at the first source that can't be made. The movies are 4 s at 25 frames a
    // second, 100 frames each; the image takes a single frame instead.
    bool ok =
        MakeMedia(sources + "this-weeks-offers.mp4",
                  QStringList{"-i", "testsrc2=size=640x360:rate=25"} + movie) &&
        MakeMedia(sources + "opening-hours.mp4",
                  QStringList{"-i", "testsrc2=size=1280x720:rate=25"} + movie) &&
        MakeMedia(sources + "old-banner.mp4",
                  QStringList{"-i", "testsrc2=size=640x360:rate=25"} + movie) &&
        MakeMedia(sources + "new-logo.png", {"-i", "testsrc2=size=400x300", "-frames:v", "1"});
    if (!ok) {
        return false;
    }
    {
        // Declaration order matters: the window is destroyed first, before the queue it shows and
        // the prompts, media and language choice it was given.
        MediaInfo media;
        int languageChoice = english ? kLanguageEnglish : kLanguageKorean;
        ScriptedPrompts prompts;
        QueueController queue(paths, workFolder + QStringLiteral("/queue-%1.json").arg(language),
                              {paths.clipTempFolder, QStringLiteral("job")});
        CConvertDlg window(paths, media, languageChoice, prompts);
        window.SetQueue(&queue);
        window.show();
        QueueWindow* queueWindow = window.ShowQueueWindow();
        bool checked = false;
        // Connected before the files are added, so the signal can't be missed.
        QObject::connect(&queue, &QueueController::AddsChecked, [&checked] { checked = true; });
        queueWindow->AddFiles({sources + "this-weeks-offers.mp4", sources + "old-banner.mp4",
                               sources + "opening-hours.mp4", sources + "new-logo.png"});
        ok = WaitFor([&checked] { return checked; }) && queue.Count() == 4;
        QFile::remove(sources + "old-banner.mp4"); // gone before the queue runs: it fails
        // The third item is held once its stream is encoded, as its units are listed (each .qmb
        // reports that stage as it starts and as it ends).
        auto held = std::make_shared<QSemaphore>(0);
        // With items run one after another, the first movie's two reports read 0 and 1, the
        // missing one never gets that far, and the third item's first report reads 2 and is held.
        auto listings = std::make_shared<std::atomic<int>>(0);
        queue.SetStageGate([held, listings](const QString&, ProgressStage stage) {
            if (stage == ProgressStage::ListingUnits && listings->fetch_add(1) == 2) {
                held->tryAcquire(1, 60000);
            }
        });
        queue.Start();
        // `ok` is tested first: Item(2) is read only when all four items were added.
        ok = ok && WaitFor([&queue] {
                 return queue.Item(2).state == QueueState::Running && queue.Item(2).percent > 0;
             });
        queueWindow->resize(760, 200);
        QTest::qWait(300);
        // The grab stands before `&& ok`, so a picture is saved even after an earlier step failed,
        // though the result stays false.
        ok = queueWindow->grab().save(outFolder +
                                      QStringLiteral("/queuewindow-%1.png").arg(language)) &&
             ok;
        // The held item must be let go to end; the queue then has to be idle before it and the
        // window are destroyed.
        held->release();
        queue.StopAll();
        WaitFor([&queue] { return !queue.Busy(); });
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Widgets need the application object, so it exists before any shot is taken.
    QApplication app(argc, argv);
    return RunShotsInDemoFolder(argc, argv, "clipvane_queue_screenshots",
                                QStringLiteral("clipvane-queue-demo"), Shoot);
}
