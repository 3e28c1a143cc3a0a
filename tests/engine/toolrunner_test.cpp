/*
 * Runs real child processes through StartTool and WaitForTool and checks what a ToolLaunch then
 * reports. Most tests start toolchild, whose arguments script its behaviour and whose report file,
 * left in a TempFolder, shows the folder and arguments it received; a few use system tools such as
 * sleep, cat or sh. Handlers, the feed and the stop token are set on the launch before the start,
 * and the exit code, cause and output files are read after the wait, when the child has ended. The
 * remaining tests cover launches that never start, are dropped while running or are stopped.
 */
#include "engine/base/toolrunner.h"

#include "tempfolder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kChild = QStringLiteral(TOOLCHILD_PATH);

// Index 0 is the child's working folder and its arguments follow from 1. SkipEmptyParts drops the
// empty piece after the last line end, but would also drop an empty argument, so tests that count
// lines must not pass one.
QStringList ReportLines(const TempFolder& folder) {
    return QString::fromUtf8(folder.Read("toolchild-report.txt")).split(u'\n', Qt::SkipEmptyParts);
}

TEST(ToolRunner, MissingProgramFailsToStartAndTheWaitReturnsAtOnce) {
    ToolLaunch launch;
    EXPECT_FALSE(StartTool(launch, "/nonexistent/tool", {"a"}, QDir::tempPath()));
    EXPECT_FALSE(launch.Started());
    QElapsedTimer timer;
    timer.start();
    // True here does not mean that a tool ran: the wait also returns true when the start failed.
    // The bound below is loose, there to tell an immediate return from a hang.
    EXPECT_TRUE(WaitForTool(launch));
    EXPECT_LT(timer.elapsed(), 5000);
}

// The tool's cause is the line that names the system's error, else the last that reports one;
// a tool that names none is said to have named none, with its exit code.
TEST(ToolRunner, TheCauseIsTheLineThatNamesTheError) {
    // Each err entry becomes one line of the child's standard error. In the first case a carriage
    // return joins the progress text to the error, and the expected cause holds just the part
    // after it. "Conversion failed!" is the cause when it stands alone, not when an earlier line
    // says more. The child's own closing "toolchild done" must not be taken for a cause either.
    const struct {
        const char* what;
        QStringList err;
        const char* cause;
    } cases[] = {
        {"ffmpeg's failed write",
         {"frame=    1 fps=0.0 q=-0.0 size=N/A\rav_interleaved_write_frame(): Input/output error",
          "video:54kB audio:0kB subtitle:0kB other streams:0kB", "Conversion failed!"},
         "toolchild: av_interleaved_write_frame(): Input/output error"},
        {"an error without the system's text",
         {"[mov,mp4 @ 0x5] moov atom not found", "notes.mp4: Invalid data found when processing "
                                                 "input"},
         "toolchild: notes.mp4: Invalid data found when processing input"},
        {"an encoder that refuses the picture",
         {"[libx264 @ 0x5] [IMGUTILS @ 0x6] Picture size 16384x16384 is invalid",
          "Error initializing output stream 0:0 -- Error while opening encoder for output stream "
          "#0:0 - maybe incorrect parameters such as bit_rate, rate, width or height",
          "Conversion failed!"},
         "toolchild: [libx264 @ 0x5] [IMGUTILS @ 0x6] Picture size 16384x16384 is invalid"},
        {"an undecodable input",
         {"Error while decoding stream #0:0: Invalid data found when processing input",
          "Cannot determine format of input stream 0:0 after EOF",
          "Error marking filters as finished", "Conversion failed!"},
         "toolchild: Error while decoding stream #0:0: Invalid data found when processing input"},
        {"nothing but the closing lines", {"Conversion failed!"}, "toolchild: Conversion failed!"},
        {"statistics only",
         {"[libx264 @ 0x5] kb/s:82.27"},
         "toolchild ended with exit code 0 and named no cause"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        QStringList args;
        for (const QString& line : c.err) {
            args << "err=" + line;
        }
        ToolLaunch launch;
        ASSERT_TRUE(StartTool(launch, kChild, args, folder.Path()));
        WaitForTool(launch);
        EXPECT_EQ(launch.Cause(), QString::fromUtf8(c.cause));
    }
    // The cause must also be available when no process ever ran; it then carries the program's
    // base name, "tool", and the system's text for the missing file.
    ToolLaunch missing;
    EXPECT_FALSE(StartTool(missing, "/nonexistent/tool", {}, QDir::tempPath()));
    EXPECT_TRUE(missing.Cause().startsWith("could not start tool: "))
        << qPrintable(missing.Cause());
    EXPECT_TRUE(missing.Cause().contains("No such file or directory"))
        << qPrintable(missing.Cause());
}

// The standard output file is written by the runner, so a failed write is known with its cause.
TEST(ToolRunner, AStandardOutputFileThatCannotBeWrittenSaysWhy) {
    TempFolder folder;
    ToolLaunch written;
    ASSERT_TRUE(StartTool(written, kChild, {"say=report"}, folder.Path(), folder.File("out.txt")));
    WaitForTool(written);
    EXPECT_EQ(folder.Read("out.txt"), "report\n");
    EXPECT_EQ(written.OutputError(), QString());

    // On Linux, writes to /dev/full fail with "No space left on device", which gives a repeatable
    // write error without filling a disk. Where the device is missing, the successful write above
    // has already been checked.
    if (!QFileInfo::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    ToolLaunch full;
    ASSERT_TRUE(StartTool(full, kChild, {"say=report"}, folder.Path(), "/dev/full"));
    WaitForTool(full);
    EXPECT_EQ(full.OutputError(), "cannot write /dev/full: No space left on device");
}

TEST(ToolRunner, WaitWithoutAnyStartReturnsTrue) {
    ToolLaunch never;
    EXPECT_TRUE(WaitForTool(never));
}

TEST(ToolRunner, ChildSeesItsWorkingFolderAndEachArgumentWhole) {
    TempFolder folder;
    ToolLaunch launch;
    // A space, a quote, a variable and shell operators: a shell or a joined command line on the
    // way would split or change them.
    const QStringList args{"two words", "quote\"inside", "$HOME", "a;b|c"};
    // Path() ends with a slash; chopping it checks that a folder given without one works too.
    ASSERT_TRUE(StartTool(launch, kChild, args, folder.Path().chopped(1)));
    WaitForTool(launch);
    const QStringList lines = ReportLines(folder);
    ASSERT_EQ(lines.size(), 5);
    // The child reports its folder as the system resolves it, so a temporary path that goes
    // through a symbolic link would differ as text; canonical paths compare equal.
    EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(),
              QFileInfo(folder.Path()).canonicalFilePath());
    EXPECT_EQ(lines.mid(1), args);
    EXPECT_EQ(launch.ExitCode(), 0);
    EXPECT_TRUE(launch.ErrorTail().contains("toolchild done"));
}

// A launch dropped before its wait, by Reset or by going out of scope, ends its tool itself: no
// tool is left running, and Qt has no running process to warn about on standard error (which
// would break a --json command's one-object output).
QStringList droppedWarnings;
// Qt takes a plain function as message handler, with no captures, hence the list at namespace
// scope. The list has no lock, so this suits messages from one thread.
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) {
        droppedWarnings << message;
    }
}

TEST(ToolRunner, ALaunchDroppedBeforeItsWaitEndsItsToolQuietly) {
    for (const bool byReset : {true, false}) {
        SCOPED_TRACE(byReset ? "Reset" : "destroyed");
        droppedWarnings.clear();
        const QtMessageHandler earlier = qInstallMessageHandler(KeepWarning);
        qint64 pid = 0;
        {
            // The launch lives in an inner block so that its destructor runs while KeepWarning is
            // still installed and before the process id is checked.
            ToolLaunch launch;
            ASSERT_TRUE(StartTool(launch, "/bin/sleep", {"30"}, QDir::tempPath()));
            // Taken while the tool runs, since QProcess gives 0 once it has ended.
            pid = launch.process->processId();
            if (byReset) {
                launch.Reset();
                EXPECT_FALSE(launch.Started());
            }
        }
        qInstallMessageHandler(earlier);
        EXPECT_EQ(droppedWarnings, QStringList());
        // The child was reaped by the drop, so its id names no process of ours any more.
        ASSERT_GT(pid, 0);
        // Signal 0 sends nothing and just tests whether the id exists. It still succeeds for a
        // killed child that nobody has reaped, so a failure proves both. The id must be above 0,
        // because kill with 0 addresses the test's own process group and would succeed.
        EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
    }
}

TEST(ToolRunner, NonZeroExitEndsTheWaitLikeSuccess) {
    TempFolder folder;
    ToolLaunch launch;
    ASSERT_TRUE(StartTool(launch, kChild, {"exit=3"}, folder.Path()));
    // The wait's result tells that the tool is over, not that it succeeded; callers must look at
    // the exit code.
    EXPECT_TRUE(WaitForTool(launch));
    EXPECT_EQ(launch.process->state(), QProcess::NotRunning);
    EXPECT_EQ(launch.ExitCode(), 3);
}

TEST(ToolRunner, WaitServesTimersWhileTheChildRuns) {
    TempFolder folder;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(10);
    ToolLaunch launch;
    ASSERT_TRUE(StartTool(launch, kChild, {"sleep=300"}, folder.Path()));
    WaitForTool(launch);
    // In 300 ms a 10 ms timer can fire about 30 times; 5 leaves room for a loaded machine, while a
    // wait that blocked the event loop would give 0.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(launch.process->state(), QProcess::NotRunning);
}

TEST(ToolRunner, StartOnFilePassesTheFullPathAndRunsInTheFileFolder) {
    TempFolder folder;
    const QString stream = folder.Write("my clip.264", "x");
    ToolLaunch launch;
    ASSERT_TRUE(StartToolOnFile(launch, kChild, stream));
    WaitForTool(launch);
    const QStringList lines = ReportLines(folder);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], stream);
    // The space in the name must not split the argument, and workingFolder is kept without a
    // trailing slash.
    EXPECT_EQ(launch.workingFolder + u'/' + "my clip.264", stream);
}

TEST(ToolRunner, StartOnFileNamePassesTheBareName) {
    TempFolder folder;
    const QString work = folder.Write("logo.bin", "x");
    ToolLaunch launch;
    ASSERT_TRUE(StartToolOnFileName(launch, kChild, work));
    WaitForTool(launch);
    const QStringList lines = ReportLines(folder);
    ASSERT_EQ(lines.size(), 2);
    // The bare name is enough for the tool because it runs in the file's folder, which the report
    // found there confirms.
    EXPECT_EQ(lines[1], "logo.bin");
}

TEST(ToolRunner, StartOnAMissingFileStartsNothing) {
    TempFolder folder;
    for (auto start : {&StartToolOnFile, &StartToolOnFileName}) {
        ToolLaunch launch;
        EXPECT_FALSE(start(launch, kChild, folder.File("missing.264")));
        EXPECT_FALSE(launch.Started());
        EXPECT_TRUE(WaitForTool(launch));
    }
    // The child creates its report before anything else, so its absence shows that neither call
    // started one.
    EXPECT_FALSE(QFile::exists(folder.File("toolchild-report.txt")));
}

TEST(ToolRunner, StandardOutputCanGoToAFile) {
    TempFolder folder;
    ToolLaunch launch;
    ASSERT_TRUE(
        StartTool(launch, "/bin/echo", {"width=640"}, folder.Path(), folder.File("log.txt")));
    WaitForTool(launch);
    EXPECT_EQ(folder.Read("log.txt"), "width=640\n");
}

TEST(ToolRunner, OutputLinesReachTheHandlerInOrderWithoutLineEnds) {
    TempFolder folder;
    ToolLaunch launch;
    QList<QByteArray> lines;
    launch.onOutputLine = [&lines](const QByteArray& line) { lines << line; };
    ASSERT_TRUE(
        StartTool(launch, kChild, {"say=frame=1", "sleep=50", "say=progress=end"}, folder.Path()));
    EXPECT_TRUE(WaitForTool(launch));
    // The child strips just the leading "say=", so "say=frame=1" prints "frame=1". The sleep
    // between the two makes it likely that they arrive in separate reads.
    EXPECT_EQ(lines, (QList<QByteArray>{"frame=1", "progress=end"}));
}

// Binary output (line ends, carriage returns, NULs) arrives whole and in order, in pieces, while
// the tool still writes.
TEST(ToolRunner, OutputBytesReachTheHandlerUnchanged) {
    TempFolder folder;
    QByteArray bytes;
    for (unsigned i = 0; i < 300000; ++i) {
        // The factor is odd, so any 256 bytes in a row hold each byte value once, NUL, line feed
        // and carriage return among them: 0, 239, 222 and so on.
        bytes.append(static_cast<char>((i * 7919u) & 0xffu));
    }
    const QString path = folder.Write("picture.bin", bytes);
    ToolLaunch launch;
    QByteArray received;
    int pieces = 0;
    launch.onOutputBytes = [&](const QByteArray& piece) {
        received += piece;
        ++pieces;
    };
    ASSERT_TRUE(StartTool(launch, "/bin/cat", {path}, folder.Path()));
    EXPECT_TRUE(WaitForTool(launch));
    EXPECT_EQ(received, bytes);
    // How the bytes are cut into pieces depends on timing, so no exact count can be expected.
    EXPECT_GE(pieces, 1);
}

// The feed's pieces reach the tool whole and in order, far more than the runner keeps ahead,
// and its empty piece ends the input; a tool that reads nothing ends the feed with its own end.
TEST(ToolRunner, TheFeedIsTheToolsStandardInput) {
    const struct {
        const char* what;
        QStringList args;
        bool readsInput;
    } cases[] = {
        {"a tool that reads it all", {"copy"}, true},
        {"a tool that ends at once", {"exit=3"}, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        QByteArray sent;
        int pieces = 0;
        ToolLaunch launch;
        // Gives 200 pieces of 50000 bytes, 10 MB in all. The letter changes from piece to piece (a
        // to z, then a again), so a lost or swapped neighbour shows in the comparison. The count
        // stays at 200 once the end is reached, so a further call would again return the empty
        // piece.
        launch.feedInput = [&]() -> QByteArray {
            if (pieces == 200) {
                return {};
            }
            const QByteArray piece(50000, static_cast<char>('a' + pieces++ % 26));
            sent += piece;
            return piece;
        };
        ASSERT_TRUE(StartTool(launch, kChild, c.args, folder.Path(), folder.File("out.bin")))
            << c.what;
        EXPECT_TRUE(WaitForTool(launch)) << c.what;
        if (c.readsInput) {
            EXPECT_EQ(pieces, 200) << c.what;
            EXPECT_EQ(folder.Read("out.bin"), sent) << c.what;
            EXPECT_EQ(launch.ExitCode(), 0) << c.what;
        } else {
            // The number of pieces taken is left unchecked here, as it depends on how soon the
            // tool ends; its own exit code must survive the unread feed.
            EXPECT_EQ(launch.ExitCode(), 3) << c.what;
        }
    }
}

// A stop of the launch's token ends its tool, one that ignores the polite request too, and
// refuses new starts with that token; another job's token still starts.
TEST(ToolRunner, StopEndsTheRunningToolAndRefusesNewStartsWithItsToken) {
    const struct {
        const char* what;
        QStringList shell;
    } cases[] = {
        {"ends when asked", {"-c", "echo ready; exec sleep 30"}},
        {"ignores SIGTERM", {"-c", "trap '' TERM; echo ready; exec sleep 30"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source for each case, since a requested stop would refuse the next start. It is
        // declared before the launch and so outlives it, as the handler refers to it.
        StopSource stop;
        ToolLaunch launch;
        launch.stop = stop.Token();
        // The stop comes once the tool is set up, from the wait's own loop.
        launch.onOutputLine = [&stop](const QByteArray& line) {
            if (line == "ready") {
                // Queued rather than called directly, so the stop does not run inside the runner's
                // own call of the output handler. The shell prints "ready" after setting its trap,
                // so the request cannot arrive too early, and the ignored signal stays ignored
                // across exec.
                QTimer::singleShot(0, [&stop] { stop.RequestStop(); });
            }
        };
        ASSERT_TRUE(StartTool(launch, "/bin/sh", c.shell, QDir::tempPath()));
        QElapsedTimer timer;
        timer.start();
        WaitForTool(launch);
        // Well below the 30 seconds of the sleep, so the tool's own end cannot pass for the stop.
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(launch.process->state(), QProcess::NotRunning);
        EXPECT_TRUE(stop.StopRequested());

        ToolLaunch next;
        next.stop = stop.Token();
        EXPECT_FALSE(StartTool(next, "/bin/true", {}, QDir::tempPath()));
        ToolLaunch other; // another job's
        EXPECT_TRUE(StartTool(other, "/bin/true", {}, QDir::tempPath()));
        WaitForTool(other);
    }
}

} // namespace
