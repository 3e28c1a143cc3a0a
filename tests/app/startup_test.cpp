/*
 * Runs the converter application inside the test process, with a temporary folder standing in for
 * its program folder, and checks what its run returns, which messages it shows and which files it
 * leaves. Run() holds control while its window is open, so a test that expects a window first sets
 * up a polling timer object, which reads, clicks or closes that window from inside the event loop.
 * Settings go to one temporary folder shared by the tests and are cleared before each, so a test
 * stores the language it needs before it starts the application. Where another copy must seem to
 * be running, the test takes the lock file itself.
 */
#include "app/converterapp.h"
#include "app/instancechannel.h"
#include "engine/base/workfolder.h"
#include "engine/media/sourceload.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "ui/convertdlg.h"
#include "widgets/scriptedprompts.h"

#include "onloaded.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Acts on the first modal window once it is shown, from the event loop that shows it. The timer
// ends with the scope, so nothing is left to fire in a later test.
class OnModal {
public:
    // The slot captures this, so the object has to stay where it was built. The connection ends
    // with timer_, its sender, which is a member and so cannot outlive the captured object.
    explicit OnModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before act_ runs, because act_ may enter an event loop of its own. A
                // further tick there would find the newer modal window and act a second time.
                timer_.stop();
                shown_ = true;
                act_(modal);
            }
        });
        // Ticks arrive only while an event loop runs, so an object built just before Run() first
        // looks for a window from within Run().
        timer_.start(5);
    }
    // Stays false when Run() returned without a modal window being seen, which is how the tests
    // check that a start was turned away.
    bool Shown() const { return shown_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool shown_ = false;
};

void Close(QWidget* modal) {
    modal->close();
}

// A 1 s movie made by ffmpeg's generated sources.
QString MakeMovie(const QTemporaryDir& folder) {
    // The blank in the name would show up any step that splits the path into two arguments.
    const QString path = folder.filePath(QStringLiteral("handed clip.mp4"));
    QProcess ffmpeg;
    // One second at 25 frames a second gives the 25 frames that the preview test counts.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t",
                  "1", "-pix_fmt", "yuv420p", path});
    // waitForFinished() is also false when ffmpeg could not be started. qFatal() ends the whole
    // program, since a test without its movie would only fail later with a less clear cause.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qFatal("ffmpeg could not make the movie");
    }
    return path;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // setPath() acts only on QSettings objects made after it, so it has to come before the
    // settings are first opened. Qt Test calls initTestCase() once, ahead of the tests.
    void initTestCase() {
        QVERIFY(settingsFolder_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_.path());
    }
    // Qt Test calls this before each test, so a language stored by one cannot decide how the next
    // one starts.
    void init() { OpenClipvaneSettings()->clear(); }

    void missingLanguageLibraryShowsLoadErrorAndNoWindow() {
        QTemporaryDir program; // no Lang/ folder
        // English needs its library file, which this program folder lacks. Korean would not do
        // here: the tests below start with it in folders that have no Lang/ either, and get no
        // message.
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageEnglish);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        // No window is expected. If one came up, this would close it, so that the test fails on
        // Shown() instead of hanging in Run().
        OnModal closer(Close);
        QCOMPARE(app.Run(), -1);
        QVERIFY(!closer.Shown());
        QCOMPARE(prompts.Messages().size(), 1);
        QCOMPARE(prompts.Messages()[0].caption, QStringLiteral("Clipvane"));
        // The expected text takes the platform's separator: Lang/ClipvaneEng.qm on Linux, with a
        // backslash on Windows.
        QCOMPARE(prompts.Messages()[0].text,
                 QDir::toNativeSeparators(QStringLiteral("Lang/ClipvaneEng.qm")) +
                     QStringLiteral(" Load Error"));
        QCOMPARE(prompts.Messages()[0].icon, MessageIcon::Exclamation);
        // The working folders are made before the language is read.
        QVERIFY(QDir(program.filePath("clip/temp")).exists());
    }

    void storedEnglishShowsTheDialogInEnglish() {
        QTemporaryDir program;
        // QFile::copy() does not make missing folders, so Lang/ has to exist first.
        QVERIFY(QDir().mkpath(program.filePath("Lang")));
        QVERIFY(QFile::copy(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm"),
                            program.filePath("Lang/ClipvaneEng.qm")));
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageEnglish);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        QString fileButtonText;
        // The text is copied out while the dialog is open, since the dialog need not exist any
        // more when Run() returns.
        OnModal reader([&](QWidget* modal) {
            fileButtonText = modal->findChild<QPushButton*>("fileButton")->text();
            modal->close();
        });
        QCOMPARE(app.Run(), 0);
        QCOMPARE(app.languageChoice, kLanguageEnglish);
        QCOMPARE(fileButtonText, QStringLiteral("File"));
        QVERIFY(prompts.Messages().isEmpty());
    }

    void secondCopyOnTheSameWorkingFolderIsTurnedAway() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        const ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        // The lock belongs to this QLockFile object and not to the process as a whole, so the
        // application's own attempt on the same path fails just as it would against another
        // process.
        QLockFile first(CConverterApp::LockFilePath(paths));
        QVERIFY(first.tryLock(0));

        ScriptedPrompts prompts;
        CConverterApp app(prompts, paths);
        OnModal closer(Close);
        // With no file to pass on and nothing listening for one, the second start shows a message
        // and returns 1. The last test covers a start with a file and a listener, which returns 0
        // without a message.
        QCOMPARE(app.Run(), 1);
        QVERIFY(!closer.Shown());
        QCOMPARE(prompts.Messages().size(), 1);
        QVERIFY(prompts.Messages()[0].text.contains(QStringLiteral("이미 실행 중")));

        first.unlock(); // once the first copy has ended the next one starts
        // The earlier closer never fired and still polls, so either of the two may close this
        // window. Neither one's Shown() is read afterwards.
        OnModal nextCloser(Close);
        ScriptedPrompts again;
        CConverterApp next(again, paths);
        QCOMPARE(next.Run(), 0);
        QVERIFY(again.Messages().isEmpty());
    }

    void usbButtonOpensTheUsbWriter() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        ScriptedPrompts prompts;
        CConverterApp app(prompts, ResolveToolPaths(program.path(), program.path()));
        QString usbWindow;
        // Declared outside the callback so that the timer outlives it and is destroyed only when
        // the test ends.
        std::unique_ptr<QTimer> usbCloser;
        OnModal main([&](QWidget* dialog) {
            usbCloser = std::make_unique<QTimer>();
            // dialog is captured by value because it is the callback's own parameter; the other
            // names belong to the test function and outlive the timer's last tick.
            QObject::connect(usbCloser.get(), &QTimer::timeout, [&, dialog] {
                QWidget* modal = QApplication::activeModalWidget();
                // The converter dialog is itself modal and is what the ticks find until the USB
                // window opens above it.
                if (modal && modal != dialog) {
                    usbCloser->stop();
                    usbWindow = QString::fromLatin1(modal->metaObject()->className());
                    modal->close();
                }
            });
            // Has to run before the click, which may not return until the USB window is closed; by
            // then it would be too late to start a timer that closes it.
            usbCloser->start(5);
            QTest::mouseClick(dialog->findChild<QPushButton*>("usbButton"), Qt::LeftButton);
            dialog->close();
        });
        QCOMPARE(app.Run(), 0);
        QCOMPARE(usbWindow, QStringLiteral("CUsbWriterDlg"));
    }

    // clipvane FILE loads FILE; a language change starts the program again with that source.
    void commandLineFileLoadsAndTheLanguageRestartKeepsIt() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        const QString movie = MakeMovie(program);
        ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        ScriptedPrompts prompts;
        CConverterApp app(prompts, paths);
        // The placeholder tells a restart that never came from one with wrong arguments. With the
        // one for a held lock, a failure names its own cause.
        QStringList restartedWith{QStringLiteral("<not restarted>")};
        // Replaces the real restart, so no second process starts and the arguments can be
        // compared.
        app.restart = [&](const QStringList& arguments) {
            // The window is gone and its lock released before the new start.
            QLockFile lock(CConverterApp::LockFilePath(paths));
            restartedWith = lock.tryLock(0) ? arguments : QStringList{"<still locked>"};
            return true;
        };
        // Ends the dialog with the result code of a language change, so the test does not have to
        // work the language control itself.
        OnLoaded changeLanguage(
            movie, [](CConvertDlg* dialog) { dialog->done(CConvertDlg::kLanguageChangedResult); });
        QCOMPARE(app.Run(movie), 0);
        QCOMPARE(restartedWith, QStringList{movie});
    }

    // clip/ holds only the open window's preview frames: an earlier run's go when the window
    // opens, its own when it closes. A running job's work folder below it stays.
    void previewFramesGoAtStartAndWhenTheWindowCloses() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        const QString movie = MakeMovie(program);
        const ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        // Run() makes these folders too, but the leftovers below have to be in place before it
        // starts.
        QVERIFY(PrepareWorkFolders(paths));
        const QString staging = program.filePath("clip.incoming/");
        QVERIFY(QDir().mkpath(staging));
        // The frames come from two folders and have two extensions, so clearing just one folder or
        // one type would leave something behind.
        for (const QString& earlier :
             {paths.clipFolder + "img_0001.png", paths.clipFolder + "img_0002.bmp",
              staging + "img_0001.png"}) {
            QFile file(earlier);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an earlier run's frame");
        }
        // Lives until the end of the test, so the job's folder is in use for as long as the
        // application runs.
        const WorkFolder runningJob(paths.clipTempFolder, QStringLiteral("job-qmb"));
        QVERIFY(runningJob.IsValid());
        QFile work(runningJob.Path() + "stream.264");
        QVERIFY(work.open(QIODevice::WriteOnly));
        work.close();

        ScriptedPrompts prompts;
        CConverterApp app(prompts, paths);
        QStringList filesWhileLoaded;
        int framesWhileLoaded = 0;
        OnLoaded closeWhenLoaded(movie, [&](CConvertDlg* dialog) {
            // QDir::Files leaves out the temp folder below clip/, so the list holds only what lies
            // directly in it.
            filesWhileLoaded = QDir(paths.clipFolder).entryList(QDir::Files);
            framesWhileLoaded = CountPreviewFrames(paths.clipFolder);
            dialog->close();
        });
        QCOMPARE(app.Run(movie), 0);
        // One second of movie gives 25 frames. The file count must match: had img_0002.bmp
        // survived beside the 25 new frames, there would be 26 files.
        QCOMPARE(framesWhileLoaded, 25);
        QCOMPARE(filesWhileLoaded.size(), 25);
        QVERIFY(!filesWhileLoaded.contains("img_0002.bmp"));
        QCOMPARE(QDir(paths.clipFolder).entryList(QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(staging));
        QVERIFY(QFileInfo::exists(runningJob.Path() + "stream.264"));
    }

    // A second start on the same working folders hands its file over and ends with 0.
    void secondStartHandsItsFileToTheRunningOne() {
        QTemporaryDir program;
        StoreLanguageChoice(*OpenClipvaneSettings(), kLanguageKorean);
        const ToolPaths paths = ResolveToolPaths(program.path(), program.path());
        QLockFile first(CConverterApp::LockFilePath(paths));
        QVERIFY(first.tryLock(0));
        // The running one's channel, on a thread of its own so this thread can be the second.
        QThread running;
        // Made without a parent, because moveToThread() refuses an object that has one. The
        // finished connection below deletes it instead.
        auto* channel = new InstanceChannel;
        channel->moveToThread(&running);
        QStringList handed;
        // The direct connection runs the lambda in the thread that emits the signal, so handed is
        // written there and must not be read here until that thread has ended.
        QObject::connect(
            channel, &InstanceChannel::fileHanded, channel,
            [&handed](const QString& path) { handed << path; }, Qt::DirectConnection);
        QObject::connect(&running, &QThread::finished, channel, &QObject::deleteLater);
        running.start();
        bool listening = false;
        // Runs Listen() in the channel's own thread and waits for its result, so the channel is
        // listening before the second start looks for it. A blocking call like this would deadlock
        // if both ends were on one thread.
        QMetaObject::invokeMethod(
            channel, [&] { listening = channel->Listen(InstanceChannelName(paths)); },
            Qt::BlockingQueuedConnection);
        QVERIFY(listening);

        ScriptedPrompts prompts;
        CConverterApp second(prompts, paths);
        // The relative name has to arrive as an absolute path, since the running copy may have
        // another current folder.
        QCOMPARE(second.Run(QStringLiteral("relative.mp4")), 0);
        QVERIFY(prompts.Messages().isEmpty());
        running.quit();
        // Once wait() returns, nothing writes to handed any more and it can be read without a
        // lock.
        running.wait();
        QCOMPARE(handed, QStringList{QDir::current().absoluteFilePath("relative.mp4")});
    }

private:
    QTemporaryDir settingsFolder_;
};

// QTEST_MAIN supplies main() with the QApplication that widgets need. The .moc include follows
// because a Q_OBJECT class declared in a .cpp needs its generated code in the same file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
