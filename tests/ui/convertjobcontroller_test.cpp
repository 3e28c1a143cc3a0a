// The converter window's job controller on a recording view, with the real tools: the states a
// load and a conversion pass through, what the view is told, and what a failed or stopped job
// gives back.
#include "engine/base/toolpaths.h"
#include "engine/board/jobcheck.h"
#include "ui/convertform.h"
#include "ui/convertjobcontroller.h"

#include "stagegate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using State = ConvertJobController::State;

namespace {

// Records what it is told, one line a call, and answers the Save dialog from `output`.
class RecordingView final : public ConvertJobView {
public:
    // Compared whole against the expected lists, so the order of the lines is part of each test; a
    // test that loads a source first clears it before the step it checks.
    QStringList calls;
    QString output;
    // Runs once, at the next report of frames; the stopped load uses it to call Stop while the
    // preview is still being filled.
    std::function<void()> onFramesArrived;
    ConversionResult conversion;

    // Logs nothing, unlike the other calls, so the expected lists show no step for it; true lets
    // Convert go on with the job just as the test set it in the form.
    bool TakeAllFields() override { return true; }
    void ShowBusy(bool busy) override { calls << (busy ? "busy" : "idle"); }
    void ShowNoSource() override { calls << "no source"; }
    void ShowRefusal(MessageId message) override {
        calls << QStringLiteral("refused %1").arg(int(message));
    }
    QString failureCause;
    // Logs the same "refused" line as a plain refusal, so `calls` cannot tell the two apart; the
    // cause is kept aside for the test that checks the tool's own words.
    void ShowFailure(MessageId message, const QString& cause) override {
        failureCause = cause;
        ShowRefusal(message);
    }
    // An empty `output` stands for a cancelled dialog.
    QString AskOutput(const FileRequest&) override {
        calls << "save";
        return output;
    }
    bool AskBoardReadableName(const QString&, const QString&, const QString&) override {
        calls << "board name";
        return false;
    }
    ProgressSink& Progress() override { return progress_; }
    void ShowLoadStarts() override { calls << "load starts"; }
    void ShowLoadBegins(const MediaInfo&, const QString&, int) override { calls << "begins"; }
    // A run of reports becomes one "frames" line, because how many arrive depends on timing.
    // Reading the last line needs a non-empty log, which the "begins" line before the frames
    // provides.
    void ShowFramesArrived(int) override {
        if (calls.last() != QLatin1String("frames")) {
            calls << "frames";
        }
        if (onFramesArrived) {
            // The hook is emptied before it runs, so a report that comes during or after the call
            // does not run it again.
            std::exchange(onFramesArrived, nullptr)();
        }
    }
    void ShowLoaded(bool begun) override { calls << QStringLiteral("loaded %1").arg(begun); }
    void ShowLoadUndone(bool begun) override { calls << QStringLiteral("undone %1").arg(begun); }
    void ShowLoadRefused(MessageId message) override {
        calls << QStringLiteral("load refused %1").arg(int(message));
    }
    void ShowConversionStarts() override { calls << "converts"; }
    void ShowConversion(const ConvertParams&, const ConversionResult& result) override {
        conversion = result;
        // Stopped is looked at first: a stopped job is logged as such whatever its outcome holds.
        calls << (result.stopped ? "stopped" : result.outcome ? "written" : "failed");
    }

private:
    NullProgress progress_;
};

// Makes a clip from one of ffmpeg's generated sources: `args` names the source and the encoding
// and must follow "-f lavfi", and the output path comes last. A tool that does not start, fails or
// takes over a minute ends the whole test program, as no test here can run without its clip.
QString MakeMedia(const QTemporaryDir& folder, const QString& name, const QStringList& args) {
    const QString path = folder.filePath(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-v", "error", "-y", "-f", "lavfi"} + args + QStringList{path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        qFatal("ffmpeg could not make %s", qPrintable(name));
    }
    return path;
}

} // namespace

class ConvertJobControllerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    ToolPaths paths_;
    QString movie_;
    QString longMovie_;
    QString notMedia_;

    // The states the controller passes through while `act` runs and until it is idle.
    static QList<State> StatesOf(ConvertJobController& jobs, const std::function<void()>& act) {
        QList<State> states;
        // The lambda writes to the local list by reference, so the connection has to be cut before
        // this method returns.
        auto connection = connect(&jobs, &ConvertJobController::StateChanged,
                                  [&states](State s) { states << s; });
        act();
        // Load and Convert return while their work still runs; waiting here before disconnecting
        // is what gets the closing Idle into the list.
        jobs.WaitUntilIdle();
        disconnect(connection);
        return states;
    }

private slots:
    void initTestCase() {
        paths_ = ResolveToolPaths(folder_.path(), folder_.path());
        // The two helper tools are taken from the build's own folder, over whatever path was
        // resolved above.
        paths_.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        paths_.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
        QVERIFY(PrepareWorkFolders(paths_));
        // 2 seconds at 25 frames a second: the 50 frames the load test expects.
        movie_ =
            MakeMedia(folder_, "clip.mp4",
                      {"-i", "testsrc2=size=640x360:rate=25", "-t", "2", "-pix_fmt", "yuv420p"});
        // 8 seconds at 30 frames a second, 240 frames, so that plenty of the load is left when the
        // stop comes with the first ones.
        longMovie_ =
            MakeMedia(folder_, "long.mp4",
                      {"-i", "testsrc2=size=960x540:rate=30", "-t", "8", "-pix_fmt", "yuv420p"});
        // Has a movie's extension but plain text inside, so the refusal has to come from the
        // content.
        notMedia_ = folder_.filePath("notes.mp4");
        QFile f(notMedia_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a movie");
    }

    // A load ends idle either way; one that fails or is stopped gives the previous source, its
    // format and (when its frames were on show) its crop back, and only a refusal is told.
    void aLoadEndsWithTheNewSourceOrThePreviousOne_data() {
        QTest::addColumn<QString>("source"); // "movie", "not media", "stopped"
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("movie") << "movie"
                               << QList<State>{State::Loading, State::Previewing, State::Idle}
                               << QStringList{"busy",   "load starts", "begins",
                                              "frames", "loaded 1",    "idle"};
        // "undone 0" because the load failed before "begins"; the refusal is told after "idle",
        // when the window can be used again.
        QTest::newRow("not media")
            << "not media" << QList<State>{State::Loading, State::Idle}
            << QStringList{
                   "busy", "load starts", "undone 0", "idle",
                   QStringLiteral("load refused %1").arg(int(MessageId::UnsupportedFormat))};
        // "undone 1" because the new source was already on show, so the view has to take it back;
        // a stop the operator asked for brings no message.
        QTest::newRow("stopped as its frames arrive")
            << "stopped"
            << QList<State>{State::Loading, State::Previewing, State::Stopping, State::Idle}
            << QStringList{"busy", "load starts", "begins", "frames", "undone 1", "idle"};
    }
    void aLoadEndsWithTheNewSourceOrThePreviousOne() {
        QFETCH(QString, source);
        QFETCH(QList<State>, states);
        QFETCH(QStringList, calls);
        // The controller works on this very `media` and `form`, which is how the checks below see
        // its results; both are declared before it and so outlive it.
        MediaInfo media;
        ConvertForm form;
        form.SetFormatChoices(BoardFormat::Qma, BoardFormat::Qib);
        // A still loaded earlier, set by hand: its format differs from the movie choice and its
        // four crop values differ from each other, so anything not given back shows.
        form.Job().sourcePath = QStringLiteral("/earlier/still.png");
        form.Job().format = BoardFormat::Qib;
        form.Job().crop = {1, 2, 3, 4};
        RecordingView view;
        ConvertJobController jobs(paths_, media, form, view);
        const QString path = source == QLatin1String("movie")       ? movie_
                             : source == QLatin1String("not media") ? notMedia_
                                                                    : longMovie_;
        if (source == QLatin1String("stopped")) {
            view.onFramesArrived = [&jobs] { jobs.Stop(); };
        }
        QCOMPARE(StatesOf(jobs, [&] { jobs.Load(path); }), states);
        QCOMPARE(view.calls, calls);
        QVERIFY(!jobs.Busy());
        if (source == QLatin1String("movie")) {
            QCOMPARE(form.Job().sourcePath, movie_);
            QCOMPARE(form.Job().format, BoardFormat::Qma);
            QCOMPARE(media.frameCount, 50);
            // The crop covers the whole preview, which is half of 640 x 360 on each side.
            QCOMPARE(form.Job().crop, (CropRect{0, 0, 320, 180}));
        } else {
            QCOMPARE(form.Job().sourcePath, QStringLiteral("/earlier/still.png"));
            QCOMPARE(form.Job().format, BoardFormat::Qib);
            QCOMPARE(form.Job().crop, (CropRect{1, 2, 3, 4}));
            QCOMPARE(media.frameCount, MediaInfo{}.frameCount);
        }
    }

    // Convert: refusals before anything runs, a cancelled Save dialog, a written file, and a
    // stop while it runs that leaves nothing behind.
    void aConversionIsPlannedCheckedSavedAndRun_data() {
        QTest::addColumn<QString>(
            "how"); // "no source", "refused", "cancelled", "no folder", "written", "stopped"
        QTest::addColumn<QList<State>>("states");
        QTest::addColumn<QStringList>("calls");
        // No state at all: without a source Convert ends before the controller leaves Idle.
        QTest::newRow("no source") << "no source" << QList<State>{} << QStringList{"no source"};
        // The expected message is asked of CheckJob itself with the same zero module count. No
        // "save" line: the job is checked before the operator is asked for a name.
        QTest::newRow("refused by the job check")
            << "refused" << QList<State>{State::Converting, State::Idle}
            << QStringList{
                   "busy", "idle",
                   QStringLiteral("refused %1")
                       .arg(int(
                           CheckJob(ConvertParams{.modulesAcross = 0}, MediaInfo{}).messageId))};
        // A cancelled dialog is reported as a stopped conversion, but with no "converts" before
        // it, as nothing was started.
        QTest::newRow("save cancelled")
            << "cancelled" << QList<State>{State::Converting, State::Idle}
            << QStringList{"busy", "save", "stopped", "idle"};
        // Found before the job starts: no bar, no worker.
        QTest::newRow("a folder that takes no new file")
            << "no folder" << QList<State>{State::Converting, State::Idle}
            << QStringList{
                   "busy", "save", "idle",
                   QStringLiteral("refused %1").arg(int(MessageId::OutputFolderNotWritable))};
        QTest::newRow("written") << "written" << QList<State>{State::Converting, State::Idle}
                                 << QStringList{"busy", "save", "converts", "written", "idle"};
        QTest::newRow("stopped while it runs")
            << "stopped" << QList<State>{State::Converting, State::Stopping, State::Idle}
            << QStringList{"busy", "save", "converts", "stopped", "idle"};
    }
    void aConversionIsPlannedCheckedSavedAndRun() {
        QFETCH(QString, how);
        QFETCH(QList<State>, states);
        QFETCH(QStringList, calls);
        MediaInfo media;
        ConvertForm form;
        form.SetFormatChoices(BoardFormat::Qma, BoardFormat::Qia);
        RecordingView view;
        ConvertJobController jobs(paths_, media, form, view);
        if (how != QLatin1String("no source")) {
            jobs.Load(movie_);
            jobs.WaitUntilIdle();
            QVERIFY(view.calls.contains(QStringLiteral("loaded 1")));
            // Drops the lines of the load, so that the list compared below holds the conversion
            // alone.
            view.calls.clear();
        }
        if (how == QLatin1String("refused")) {
            // Set after the load and straight in the form, past the range check a typed field
            // would go through.
            form.Job().modulesAcross = 0;
        }
        // Each row has a file name of its own, so a file written by one row cannot pass for
        // another's.
        const QString output = how == QLatin1String("no folder")
                                   ? folder_.filePath(QStringLiteral("missing/out.qma"))
                                   : folder_.filePath(QStringLiteral("out-%1.qma").arg(how));
        view.output = how == QLatin1String("cancelled") ? QString() : output;
        // A stop asked at the first stage, while the job is held there.
        const auto held = std::make_shared<QSemaphore>();
        if (how == QLatin1String("stopped")) {
            HoldFirstStage(jobs, held);
            connect(&jobs, &ConvertJobController::StateChanged, this, [&jobs, held](State s) {
                if (s == State::Converting) {
                    // Queued, so that Stop is not called from inside the controller's own state
                    // change. Stop comes before the release: the other way round, the job could
                    // run on before it was asked to stop.
                    QMetaObject::invokeMethod(
                        &jobs,
                        [&jobs, held] {
                            jobs.Stop();
                            held->release();
                        },
                        Qt::QueuedConnection);
                }
            });
        }
        QCOMPARE(StatesOf(jobs, [&] { jobs.Convert(); }), states);
        QCOMPARE(view.calls, calls);
        QCOMPARE(QFile::exists(output), how == QLatin1String("written"));
        // The thumbnail lies beside the output under the same base name, and like it must exist
        // only after a finished conversion.
        QCOMPARE(QFile::exists(folder_.filePath(QStringLiteral("out-%1.bmp").arg(how))),
                 how == QLatin1String("written"));
        if (how == QLatin1String("written")) {
            QCOMPARE(jobs.OutputFolder(), folder_.path());
            QVERIFY(view.conversion.outputKb >= 0);
        }
    }

    // A conversion whose tool fails tells the operator the tool's own error line, not only the
    // string-table message.
    void aFailedConversionNamesTheToolsErrorLine() {
        // A copy of its own, because the encoder's path is changed below while the controller is
        // using it; the other tests keep the real tools.
        ToolPaths paths = paths_;
        MediaInfo media;
        ConvertForm form;
        form.SetFormatChoices(BoardFormat::Qmb2, BoardFormat::Qia);
        RecordingView view;
        ConvertJobController jobs(paths, media, form, view);
        // Loaded with the real ffmpeg, so that the failure later can only come from the
        // conversion.
        jobs.Load(movie_);
        jobs.WaitUntilIdle();
        QVERIFY(view.calls.contains(QStringLiteral("loaded 1")));
        view.calls.clear();
        // From here on the encoder refuses, as an ffmpeg without the codec does.
        const QString fake = folder_.filePath(QStringLiteral("refusing-ffmpeg"));
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho \"Unknown encoder 'libx264'\" >&2\nexit 1\n");
        // Closed before it is run: the text has to be on disk, and Linux refuses to execute a file
        // still open for writing.
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        // Changed after the controller was built, and expected to count for its next job.
        paths.ffmpegPath = fake;
        view.output = folder_.filePath(QStringLiteral("refused-encoder.qmb"));
        jobs.Convert();
        jobs.WaitUntilIdle();
        QCOMPARE(view.calls.last(),
                 QStringLiteral("refused %1").arg(int(MessageId::ConversionFailed)));
        QVERIFY2(view.failureCause.contains(QLatin1String("Unknown encoder 'libx264'")),
                 qPrintable(view.failureCause));
        // A failed job must not leave a partial file under the name the operator chose.
        QVERIFY(!QFile::exists(view.output));
    }
};

QTEST_MAIN(ConvertJobControllerTest)
#include "convertjobcontroller_test.moc"
