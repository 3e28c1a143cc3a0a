// clipvane-cli convert when the disk fails under it: write, rename, lock and flush failures
// injected by strace into the program's own calls. Before the board file is in place a failure
// leaves the earlier board file and thumbnail byte for byte and names the system's cause; after
// it the job is done, and a thumbnail that cannot be written takes the earlier one away.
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
    }
    QString strace_;
};

// The calls of one run, in order: "rename FROM TO", "fsync PATH", "openat PATH".
QStringList TracedCalls(const QString& log) {
    const QRegularExpression rename(R"re(^rename\("([^"]+)", "([^"]+)"\))re");
    const QRegularExpression fsync(R"re(^fsync\(\d+<([^>]+)>\))re");
    const QRegularExpression openat(R"re(^openat\(AT_FDCWD(?:<[^>]*>)?, "([^"]+)")re");
    QStringList calls;
    for (const QString& line : QString::fromUtf8(TempFolder::ReadFile(log)).split(u'\n')) {
        if (const auto m = rename.match(line); m.hasMatch()) {
            calls << "rename " + m.captured(1) + " " + m.captured(2);
        } else if (const auto m = fsync.match(line); m.hasMatch()) {
            calls << "fsync " + m.captured(1);
        } else if (const auto m = openat.match(line); m.hasMatch()) {
            calls << "openat " + m.captured(1);
        }
    }
    return calls;
}

// The number, among the calls of its kind, of the first call `matches` picks; 0 when none.
int CallNumber(const QStringList& calls, const QString& kind,
               const std::function<bool(const QString&)>& matches) {
    int n = 0;
    for (const QString& call : calls) {
        if (call.startsWith(kind + u' ')) {
            ++n;
            if (matches(call.mid(kind.size() + 1))) {
                return n;
            }
        }
    }
    return 0;
}

TEST_F(ConvertFaults, FailuresNameTheSystemsCauseAndNeverLeaveAMixedPair) {
    TempFolder out;
    const QString folder = QFileInfo(out.Path()).canonicalFilePath();
    const QString board = folder + "/o.qma";
    const QString thumbnail = folder + "/o.bmp";
    const QStringList convert{kCli, "convert", Source("long.mp4"), board, "--modules", "4x2"};
    const auto earlierPair = [&] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        out.Write("o.qma", "the earlier board file");
        out.Write("o.bmp", EarlierThumbnail());
    };

    // Where the calls that matter come in a clean run.
    earlierPair();
    const QString log = QDir::tempPath() + "/clipvane-convert-faults.trace";
    ASSERT_EQ(RunProgram(strace_,
                         QStringList{"-y", "-o", log, "-e", "trace=rename,fsync,openat"} + convert)
                  .exitCode,
              0);
    const QStringList calls = TracedCalls(log);
    QFile::remove(log);
    const auto renameTo = [&](const QString& target) {
        return CallNumber(calls, "rename",
                          [&](const QString& c) { return c.endsWith(" " + target); });
    };
    const auto temporaryInFolder = [&](const QString& path) {
        return path.startsWith(folder + "/.cv") && path.endsWith(".tmp");
    };
    const int boardFlush = CallNumber(calls, "fsync", temporaryInFolder);
    int thumbnailFlush = 0;
    for (int n = 0, seen = 0; n < calls.size() && !thumbnailFlush; ++n) {
        if (calls[n].startsWith("fsync ")) {
            ++seen;
            thumbnailFlush = seen > boardFlush && temporaryInFolder(calls[n].mid(6)) ? seen : 0;
        }
    }
    const int folderFlush =
        CallNumber(calls, "fsync", [&](const QString& path) { return path == folder; });
    const int frameMove = CallNumber(
        calls, "rename", [](const QString& c) { return c.contains("/clip/img_0001.bmp"); });
    for (const int n : {renameTo(board), renameTo(thumbnail), boardFlush, thumbnailFlush,
                        folderFlush, frameMove}) {
        ASSERT_GT(n, 0) << qPrintable(calls.join(u'\n'));
    }

    enum class After { EarlierPair, NewBoardNoThumbnail, NewPair };
    const struct {
        const char* what;
        const char* call;
        int number; // of the call among the calls of its kind; 0: the first on `path`
        QString path;
        const char* error;
        After after;
        QString says; // in the standard error, or for a thumbnail in the standard output
    } cases[] = {
        {"board file flush fails",
         "fsync",
         boardFlush,
         {},
         "EIO",
         After::EarlierPair,
         "conversion failed: cannot write " + board + ": Input/output error"},
        {"board file flush finds the disk full",
         "fsync",
         boardFlush,
         {},
         "ENOSPC",
         After::EarlierPair,
         "conversion failed: cannot write " + board + ": No space left on device"},
        {"board file rename fails",
         "rename",
         renameTo(board),
         {},
         "EIO",
         After::EarlierPair,
         "conversion failed: cannot save " + board + ": Input/output error"},
        {"lock beside the output cannot be made", "openat", 0, OutputLockPath(board), "EIO",
         After::EarlierPair, "cannot be made: Input/output error"},
        {"preview frames cannot be moved",
         "rename",
         frameMove,
         {},
         "EIO",
         After::EarlierPair,
         "img_0001.bmp: Input/output error"},
        {"thumbnail flush fails",
         "fsync",
         thumbnailFlush,
         {},
         "EIO",
         After::NewBoardNoThumbnail,
         "no thumbnail: cannot write " + thumbnail + ": Input/output error"},
        {"thumbnail rename finds the disk full",
         "rename",
         renameTo(thumbnail),
         {},
         "ENOSPC",
         After::NewBoardNoThumbnail,
         "no thumbnail: cannot save " + thumbnail + ": No space left on device"},
        {"folder flush fails",
         "fsync",
         folderFlush,
         {},
         "EIO",
         After::NewPair,
         "warning: cannot flush the folder " + folder + ": Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        earlierPair();
        const QString call = QLatin1String(c.call);
        QStringList trace{"-o",
                          "/dev/null",
                          "-e",
                          "trace=" + call,
                          "-e",
                          QStringLiteral("inject=%1:error=%2:when=%3")
                              .arg(call, QLatin1String(c.error))
                              .arg(std::max(c.number, 1))};
        if (!c.path.isEmpty()) {
            trace << "-P" << c.path;
        }
        const ProgramRun r = RunProgram(strace_, trace + convert);
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        switch (c.after) {
        case After::EarlierPair:
            EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(c.says)) << qPrintable(r.err);
            EXPECT_EQ(out.Read("o.qma"), "the earlier board file");
            EXPECT_EQ(out.Read("o.bmp"), EarlierThumbnail());
            EXPECT_EQ(files, QStringList({"o.bmp", "o.qma"}));
            break;
        case After::NewBoardNoThumbnail:
            EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
            EXPECT_TRUE(r.out.contains(c.says)) << qPrintable(r.out);
            EXPECT_EQ(out.Read("o.qma").left(4), "QMA2");
            EXPECT_EQ(files, QStringList{"o.qma"});
            break;
        case After::NewPair:
            EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(c.says)) << qPrintable(r.err);
            EXPECT_EQ(out.Read("o.qma").left(4), "QMA2");
            EXPECT_NE(out.Read("o.bmp"), EarlierThumbnail());
            EXPECT_EQ(files, QStringList({"o.bmp", "o.qma"}));
            break;
        }
    }
}

} // namespace
