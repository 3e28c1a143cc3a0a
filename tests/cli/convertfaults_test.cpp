// clipvane-cli convert when the disk fails or a signal comes: faults and signals injected by
// strace at the program's own calls. Before the board file is in place a failure or a signal
// leaves the earlier board file and thumbnail byte for byte and nothing else; from its rename on
// the job is done: a thumbnail that cannot be written takes the earlier one away, and a signal
// changes nothing, not even the exit code.
#include "engine/writers/outputcommit.h"

#include "generatedsources.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

// A 24-bit BMP header of 96 x 64 pixels and a few bytes: an earlier thumbnail.
QByteArray EarlierThumbnail() {
    QByteArray bmp("BM");
    bmp += QByteArray(12, '\0');
    const char info[] = {40, 0, 0, 0, 96, 0, 0, 0, 64, 0, 0, 0, 1, 0, 24, 0};
    bmp += QByteArray(info, sizeof info);
    return bmp + QByteArray(24, '\0') + "earlier";
}

// The calls of one run traced with -y, in order: "rename FROM TO", "fsync PATH",
// "close PATH".
QStringList TracedCalls(const QString& log) {
    const QRegularExpression rename(R"re(^rename\("([^"]+)", "([^"]+)"\))re");
    const QRegularExpression onDescriptor(R"re(^(fsync|close)\(\d+<([^>]+)>\))re");
    QStringList calls;
    for (const QString& line : QString::fromUtf8(TempFolder::ReadFile(log)).split(u'\n')) {
        if (const auto m = rename.match(line); m.hasMatch()) {
            calls << "rename " + m.captured(1) + " " + m.captured(2);
        } else if (const auto m = onDescriptor.match(line); m.hasMatch()) {
            calls << m.captured(1) + " " + m.captured(2);
        }
    }
    return calls;
}

// The numbers, among the calls of their kind, of the calls `matches` picks, in order.
QList<int> CallNumbers(const QStringList& calls, const QString& kind,
                       const std::function<bool(const QString&)>& matches) {
    QList<int> numbers;
    int n = 0;
    for (const QString& call : calls) {
        if (call.startsWith(kind + u' ')) {
            ++n;
            if (matches(call.mid(kind.size() + 1))) {
                numbers << n;
            }
        }
    }
    return numbers;
}

enum class After { EarlierPair, NewBoardNoThumbnail, NewPair };

class ConvertFaults : public GeneratedSourcesTest {
protected:
    void SetUp() override {
        GeneratedSourcesTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        strace_ = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace_.isEmpty()) {
            GTEST_SKIP() << "strace is not installed";
        }
        folder_ = QFileInfo(out_.Path()).canonicalFilePath();
        environment_.insert("TMPDIR", tmp_.Path()); // the run's work folder goes there
        EarlierPair();
        // Where the calls that matter come in a clean run.
        const QString log = trace_.File("clean.trace");
        const ProgramRun clean = RunProgram(
            strace_, QStringList{"-y", "-o", log, "-e", "trace=rename,fsync,close"} + Convert(),
            environment_);
        ASSERT_EQ(clean.exitCode, 0) << qPrintable(clean.err);
        calls_ = TracedCalls(log);
    }

    QString Folder() const { return folder_; }
    QString Board() const { return Folder() + "/o.qma"; }
    QString Thumbnail() const { return Folder() + "/o.bmp"; }
    QStringList Convert() const {
        return {kCli, "convert", Source("long.mp4"), Board(), "--modules", "4x2"};
    }
    void EarlierPair() {
        ASSERT_FALSE(folder_.isEmpty());
        for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(folder_ + u'/' + name);
        }
        out_.Write("o.qma", "the earlier board file");
        out_.Write("o.bmp", EarlierThumbnail());
    }
    // The number of the first call of `kind` that `matches` picks; the test fails when none.
    int First(const QString& kind, const std::function<bool(const QString&)>& matches) const {
        const QList<int> numbers = CallNumbers(calls_, kind, matches);
        EXPECT_FALSE(numbers.isEmpty()) << qPrintable(kind) << qPrintable(calls_.join(u'\n'));
        return numbers.value(0);
    }
    int RenameTo(const QString& target) const {
        return First("rename", [&](const QString& c) { return c.endsWith(" " + target); });
    }
    // The flushes of the temporary files beside the output: the board file's, the thumbnail's.
    QList<int> TemporaryFlushes() const {
        return CallNumbers(calls_, "fsync", [&](const QString& path) {
            return path.startsWith(Folder() + "/.cv") && path.endsWith(".tmp");
        });
    }

    // Runs convert under strace with `inject` at call `number` of `call`, then checks what
    // the output's folder and the work folders hold.
    ProgramRun Injected(const QString& call, int number, const QString& inject, After after,
                        int exitCode) {
        EarlierPair();
        const ProgramRun r = RunProgram(
            strace_,
            QStringList{"-o", "/dev/null", "-e", "trace=" + call, "-e",
                        QStringLiteral("inject=%1:%2:when=%3").arg(call, inject).arg(number)} +
                Convert(),
            environment_);
        EXPECT_EQ(r.exitCode, exitCode) << qPrintable(r.err);
        const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
        switch (after) {
        case After::EarlierPair:
            EXPECT_EQ(out_.Read("o.qma"), "the earlier board file");
            EXPECT_EQ(out_.Read("o.bmp"), EarlierThumbnail());
            EXPECT_EQ(files, QStringList({"o.bmp", "o.qma"}));
            break;
        case After::NewBoardNoThumbnail:
            EXPECT_EQ(out_.Read("o.qma").left(4), "QMA2");
            EXPECT_EQ(files, QStringList{"o.qma"});
            break;
        case After::NewPair:
            EXPECT_EQ(out_.Read("o.qma").left(4), "QMA2");
            EXPECT_NE(out_.Read("o.bmp"), EarlierThumbnail());
            EXPECT_EQ(files, QStringList({"o.bmp", "o.qma"}));
            break;
        }
        EXPECT_EQ(QDir(tmp_.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList())
            << "the run's work folder is left";
        return r;
    }

    QString strace_;
    TempFolder out_;
    QString folder_; // out_, as the program names it
    TempFolder tmp_;
    TempFolder trace_;
    QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
    QStringList calls_;
};

TEST_F(ConvertFaults, FailuresNameTheSystemsCauseAndNeverLeaveAMixedPair) {
    const QList<int> flushes = TemporaryFlushes();
    ASSERT_EQ(flushes.size(), 2) << qPrintable(calls_.join(u'\n'));
    const int folderFlush = First("fsync", [&](const QString& path) { return path == Folder(); });
    const int frameMove =
        First("rename", [](const QString& c) { return c.contains("/clip/img_0001.png"); });
    const struct {
        const char* what;
        const char* call;
        int number;
        const char* error;
        After after;
        QString says; // in the standard error, or for a thumbnail in the standard output
    } cases[] = {
        {"board file flush fails", "fsync", flushes[0], "EIO", After::EarlierPair,
         "conversion failed: cannot write " + Board() + ": Input/output error"},
        {"board file flush finds the disk full", "fsync", flushes[0], "ENOSPC", After::EarlierPair,
         "conversion failed: cannot write " + Board() + ": No space left on device"},
        {"board file rename fails", "rename", RenameTo(Board()), "EIO", After::EarlierPair,
         "conversion failed: cannot save " + Board() + ": Input/output error"},
        {"preview frames cannot be moved", "rename", frameMove, "EIO", After::EarlierPair,
         "img_0001.png: Input/output error"},
        {"thumbnail flush fails", "fsync", flushes[1], "EIO", After::NewBoardNoThumbnail,
         "no thumbnail: cannot write " + Thumbnail() + ": Input/output error"},
        {"thumbnail rename finds the disk full", "rename", RenameTo(Thumbnail()), "ENOSPC",
         After::NewBoardNoThumbnail,
         "no thumbnail: cannot save " + Thumbnail() + ": No space left on device"},
        {"folder flush fails", "fsync", folderFlush, "EIO", After::NewPair,
         "cannot flush the folder " + Folder() + ": Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool done = c.after != After::EarlierPair;
        const ProgramRun r =
            Injected(c.call, c.number, QStringLiteral("error=") + c.error, c.after, done ? 0 : 1);
        const QString& said = c.after == After::NewBoardNoThumbnail ? r.out : r.err;
        EXPECT_TRUE(said.contains(c.says)) << qPrintable(said);
    }

    // The lock beside the output, found by its name: its creation fails.
    EarlierPair();
    const ProgramRun locked =
        RunProgram(strace_,
                   QStringList{"-o", "/dev/null", "-P", OutputLockPath(Board()), "-e",
                               "trace=openat", "-e", "inject=openat:error=EIO:when=1"} +
                       Convert(),
                   environment_);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_TRUE(locked.err.contains("cannot be made: Input/output error"))
        << qPrintable(locked.err);
    EXPECT_EQ(out_.Read("o.qma"), "the earlier board file");
    EXPECT_EQ(out_.Read("o.bmp"), EarlierThumbnail());
}

// A signal at the board file's flush stops the job as before; one at its rename or anywhere
// after it comes after the commit: the job is done, prints its result and exits 0.
TEST_F(ConvertFaults, ASignalFromTheCommitOnEndsTheJobAsDone) {
    const QList<int> flushes = TemporaryFlushes();
    ASSERT_EQ(flushes.size(), 2) << qPrintable(calls_.join(u'\n'));
    // The command's last step: the signal pipe is closed (the last pipe the program closes).
    const QList<int> pipeCloses =
        CallNumbers(calls_, "close", [](const QString& path) { return path.startsWith("pipe:"); });
    ASSERT_FALSE(pipeCloses.isEmpty());
    const struct {
        const char* what;
        const char* call;
        int number;
        const char* signal;
        int exitCode;
        After after;
    } cases[] = {
        {"SIGHUP at the board file's flush", "fsync", flushes[0], "SIGHUP", 129,
         After::EarlierPair},
        {"SIGTERM at the board file's rename", "rename", RenameTo(Board()), "SIGTERM", 0,
         After::NewPair},
        {"SIGINT at the thumbnail's flush", "fsync", flushes[1], "SIGINT", 0, After::NewPair},
        {"SIGHUP at the thumbnail's rename", "rename", RenameTo(Thumbnail()), "SIGHUP", 0,
         After::NewPair},
        {"SIGTERM at the command's end", "close", pipeCloses.last(), "SIGTERM", 0, After::NewPair},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun r =
            Injected(c.call, c.number, QStringLiteral("signal=") + c.signal, c.after, c.exitCode);
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.out.startsWith(Board() + " ....")) << qPrintable(r.out);
            EXPECT_TRUE(r.out.contains("thumbnail: " + Thumbnail())) << qPrintable(r.out);
        } else {
            EXPECT_TRUE(r.err.contains("stopped by SIGHUP")) << qPrintable(r.err);
        }
    }
}

} // namespace
