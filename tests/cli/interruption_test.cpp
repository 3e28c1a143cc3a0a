// clipvane-cli interrupted: SIGINT, SIGTERM and SIGHUP at three moments of a real conversion,
// and the work folder of a killed run removed by the next start while a live run's stays.
#include "programrun.h"
#include "tempfolder.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

// A copy of the program with its tools in a folder of its own; its runs work in tmp/ there.
class ProgramFolder {
public:
    explicit ProgramFolder(bool slowProbe) {
        QFile::copy(kCli, folder.File("clipvane-cli"));
        QFile::copy(QStringLiteral(NALSPAN_PATH), folder.File("nalspan"));
        QDir(folder.Path()).mkdir("tmp");
        if (slowProbe) {
            // A probe that never ends by itself: the run is caught while ffprobe runs. It keeps
            // its arguments on its command line, so the test can see whether it still runs.
            folder.Write("ffprobe", "#!/bin/sh\nwhile :; do sleep 0.05; done\n");
            QFile(folder.File("ffprobe"))
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        environment.insert(QStringLiteral("TMPDIR"), Tmp());
    }
    QString Program() const { return folder.File("clipvane-cli"); }
    QString Tmp() const { return folder.File("tmp"); }
    QStringList RunFolders() const {
        return QDir(Tmp()).entryList({"clipvane-cli-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    void Start(QProcess& p, const QStringList& args) const {
        p.setProcessEnvironment(environment);
        p.start(Program(), args);
        p.waitForStarted();
    }

    TempFolder folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Processes other than this test whose command line mentions `text`.
QStringList ProcessesMentioning(const QString& text) {
    QStringList found;
    const QByteArray needle = text.toUtf8();
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        if (pid.toInt(&number) == QCoreApplication::applicationPid() || !number) {
            continue;
        }
        QByteArray cmdline = TempFolder::ReadFile("/proc/" + pid + "/cmdline");
        cmdline.replace('\0', ' ');
        if (cmdline.contains(needle)) {
            found << pid + u' ' + QString::fromUtf8(cmdline);
        }
    }
    return found;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

// The process id a work folder's lock names, once the lock file is written whole (its id,
// program and host lines); empty before.
QByteArray LockOwner(const QString& folder) {
    const QList<QByteArray> lines = TempFolder::ReadFile(folder + "/owner.lock").split('\n');
    return lines.size() > 3 ? lines.front() : QByteArray();
}

bool AnyBelow(const QString& folder, const QString& pattern) {
    QDirIterator it(folder, {pattern}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

class Interruption : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed to generate the clip";
        }
        // 30 s of 720p at a low frame rate: long enough to be caught in each stage, quick to
        // make and to convert.
        clip_ = sources_.File("clip.mp4");
        const ProgramRun made = RunProgram(
            ffmpeg, {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=1280x720:rate=5:duration=30",
                     "-pix_fmt", "yuv420p", "-preset", "ultrafast", clip_});
        ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    }

    TempFolder sources_;
    QString clip_;
};

TEST_F(Interruption, EachSignalAtEachStageEndsTheToolsAndRemovesTheWorkAndThePartialOutput) {
    const struct {
        int signal;
        int exitCode;
    } kinds[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    struct Stage {
        const char* what;
        bool slowProbe;
        const char* output;
        // True once the run is in the stage, from its work folder and the output folder.
        std::function<bool(const QString& tmp, const QString& outputs)> reached;
    };
    const Stage stages[] = {
        {"probe", true, "out.qmb",
         [](const QString& tmp, const QString&) { return AnyBelow(tmp, "log.txt"); }},
        {"extraction", false, "out.qma",
         [](const QString& tmp, const QString&) { return AnyBelow(tmp, "img_0001.png"); }},
        {"encode", false, "out.qmb",
         [](const QString& tmp, const QString&) { return AnyBelow(tmp, "job-qmb-*"); }},
        // The output's temporary file once the frames are there: the folder check before the
        // load makes one too.
        {"writing", false, "out.qma",
         [](const QString& tmp, const QString& outputs) {
             return AnyBelow(tmp, "img_0001.*") && AnyBelow(outputs, ".cv*.tmp");
         }},
    };
    for (const Stage& stage : stages) {
        for (const auto& s : kinds) {
            SCOPED_TRACE(testing::Message() << stage.what << ", signal " << s.signal);
            ProgramFolder program(stage.slowProbe);
            TempFolder outputs;
            const QString output = outputs.File(stage.output);
            outputs.Write(stage.output, "an earlier output");
            QProcess run;
            program.Start(run, {"convert", clip_, output});
            ASSERT_TRUE(WaitFor([&] { return stage.reached(program.Tmp(), outputs.Path()); }))
                << qPrintable(run.readAllStandardError());
            QElapsedTimer sinceSignal;
            sinceSignal.start();
            ::kill(static_cast<pid_t>(run.processId()), s.signal);
            ASSERT_TRUE(run.waitForFinished(10000));
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.exitCode(), s.exitCode) << qPrintable(run.readAllStandardError());

            // No tool of the run is left 3 s after the signal.
            WaitFor([&] { return ProcessesMentioning(clip_).isEmpty(); },
                    std::max<int>(0, 3000 - static_cast<int>(sinceSignal.elapsed())));
            EXPECT_EQ(ProcessesMentioning(clip_), QStringList());
            EXPECT_EQ(program.RunFolders(), QStringList());
            EXPECT_EQ(QDir(outputs.Path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{stage.output});
            EXPECT_EQ(outputs.Read(stage.output), "an earlier output");
        }
    }
}

// A text's frames piped to the encoder: a signal ends ffmpeg, the work and the partial output,
// and the earlier output stays.
TEST_F(Interruption, ASignalDuringATextEncodeEndsItWithNothingLeft) {
    const struct {
        int signal;
        int exitCode;
    } kinds[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& s : kinds) {
        SCOPED_TRACE(testing::Message() << "signal " << s.signal);
        ProgramFolder program(false);
        TempFolder outputs;
        const QString output = outputs.File("text.qmb");
        outputs.Write("text.qmb", "an earlier output");
        QProcess run;
        // Minutes of a 512 x 128 board: far longer to encode than the test waits.
        program.Start(run, {"text", QString(120, u'W'), output, "--scroll", "left", "--speed", "30",
                            "--modules", "32x8"});
        ASSERT_TRUE(WaitFor([&] { return AnyBelow(program.Tmp(), "job-qmb-*"); }))
            << qPrintable(run.readAllStandardError());
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(static_cast<pid_t>(run.processId()), s.signal);
        ASSERT_TRUE(run.waitForFinished(10000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), s.exitCode) << qPrintable(run.readAllStandardError());
        WaitFor([&] { return ProcessesMentioning(program.Tmp()).isEmpty(); },
                std::max<int>(0, 3000 - static_cast<int>(sinceSignal.elapsed())));
        EXPECT_EQ(ProcessesMentioning(program.Tmp()), QStringList());
        EXPECT_EQ(program.RunFolders(), QStringList());
        EXPECT_EQ(QDir(outputs.Path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"text.qmb"});
        EXPECT_EQ(outputs.Read("text.qmb"), "an earlier output");
    }
}

TEST_F(Interruption, AKilledRunsFolderGoesAtTheNextStartAndALiveRunsFolderStays) {
    ProgramFolder program(true);
    TempFolder outputs;
    QProcess live;
    program.Start(live, {"convert", clip_, outputs.File("live.qmb")});
    ASSERT_TRUE(WaitFor([&] { return program.RunFolders().size() == 1; }));
    const QStringList liveFolder = program.RunFolders();

    QProcess killed;
    program.Start(killed, {"convert", clip_, outputs.File("killed.qmb")});
    // Killed once its folder's lock names it: a folder is made just before its lock, a folder
    // without one is only swept when it is old, and a lock file is named before it is written.
    ASSERT_TRUE(WaitFor([&] {
        QSet<QByteArray> owners;
        for (const QString& folder : program.RunFolders()) {
            owners << LockOwner(program.Tmp() + u'/' + folder);
        }
        return owners == QSet<QByteArray>{QByteArray::number(live.processId()),
                                          QByteArray::number(killed.processId())};
    }));
    killed.kill(); // SIGKILL: nothing of the run cleans up
    killed.waitForFinished();
    ASSERT_EQ(program.RunFolders().size(), 2);

    const ProgramRun next = RunProgram(program.Program(), {"--version"}, program.environment);
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(program.RunFolders(), liveFolder);

    ::kill(static_cast<pid_t>(live.processId()), SIGTERM);
    ASSERT_TRUE(live.waitForFinished(10000));
    EXPECT_EQ(live.exitCode(), 143);
    EXPECT_EQ(program.RunFolders(), QStringList());
    // The killed run's stand-in probe was orphaned; end it.
    for (const QString& process : ProcessesMentioning(clip_)) {
        ::kill(process.section(u' ', 0, 0).toInt(), SIGKILL);
    }
}

} // namespace
