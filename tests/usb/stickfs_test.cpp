// The write run on real file systems: a small tmpfs stands for a stick that is too small or fills
// up during the run, and the real program is traced for its flushes when strace is installed.
#include "usb/core/stickio.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include "programrun.h"
#include "tempfolder.h"
#include "usbboardfiles.h"
#include "usbdrivesnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr BoardCodePage kKorean = BoardCodePage::Korean949;

// A tmpfs of 300 KiB mounted for the test; the test is skipped where mounting is not allowed.
class UsbSmallStick : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the final slash, as the tests append file names to it directly.
        stick = work.File("stick/");
        ASSERT_TRUE(QDir().mkpath(stick));
        const QString mount = QStandardPaths::findExecutable("mount");
        // Mounting is tried only as root and with the program found. A mount that fails even so,
        // as in a container without the privilege, skips the test as well.
        if (geteuid() != 0 || mount.isEmpty() ||
            RunProgram(mount, {"-t", "tmpfs", "-o", "size=300k", "tmpfs", stick}).exitCode != 0) {
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
        }
        // TearDown() also runs after a skip, so this is set only once there is something to
        // unmount.
        mounted = true;
    }
    void TearDown() override {
        if (mounted) {
            // Has to happen here: `work` is destroyed after TearDown(), and a folder that is still
            // a mount point cannot be removed.
            RunProgram(QStandardPaths::findExecutable("umount"), {stick});
        }
    }
    // A sound .qmb of `length` bytes.
    UsbItem Source(const QString& name, qsizetype length) {
        // The sources lie outside the tmpfs, so they take none of its 300 KiB.
        const UsbItemResult made = MakeUsbItem(sources.Write(name, QmbFileOfSize(length)));
        EXPECT_TRUE(made.outcome);
        return made.item;
    }

    TempFolder work;
    TempFolder sources;
    QString stick;
    bool mounted = false;
};

// Fills the stick completely at the first file flush, as another writer would.
class FillingSync final : public StickSync {
public:
    explicit FillingSync(QString filler) : filler_(std::move(filler)) {}
    Outcome SyncFile(QFile& file) override {
        // Set before the filling starts, so it happens once and later flushes go straight to the
        // real one.
        if (!filled_) {
            filled_ = true;
            QFile f(filler_);
            // Unbuffered, so that each write reaches the file system and a full stick shows in its
            // return value. With a buffer, writes would seem to succeed after the space had run
            // out.
            if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray block(4096, 'f');
                // Stops at the first short or failed write, which means no room for a further
                // block.
                while (f.write(block) == block.size()) {
                }
            }
        }
        // The first copy is already written, so its flush is a real one; the copy after it is the
        // one that finds no space.
        return StickSync::SyncFile(file);
    }

private:
    QString filler_;
    bool filled_ = false;
};

TEST_F(UsbSmallStick, TooLittleFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    // This earlier write is what makes the selection too large. The tmpfs holds 300 * 1024 =
    // 307200 bytes and the two new movies need 300000, which would just fit an empty stick; with
    // 20000 bytes in use at most 287200 are left.
    ASSERT_TRUE(WriteUsbNand(stick, {Source("old.qmb", 20000)}, kKorean).outcome);
    const QMap<QString, QByteArray> before = DriveSnapshot(stick);

    const UsbSelection selection{Source("a.qmb", 150000), Source("b.qmb", 150000)};
    const UsbWriteResult written = WriteUsbNand(stick, selection, kKorean);
    EXPECT_FALSE(written.outcome);
    // The zeros only serve to build a message. The comparison ends at the first colon, before the
    // details.
    EXPECT_TRUE(written.text.startsWith(NotEnoughSpaceMessage(stick, 0, 0).text.section(':', 0, 0)))
        << qPrintable(written.text);
    EXPECT_TRUE(written.outcome.detail.startsWith("not enough free space on " + stick))
        << qPrintable(written.outcome.detail);
    EXPECT_EQ(DriveSnapshot(stick), before);
}

TEST_F(UsbSmallStick, AStickFillingUpDuringTheCopiesSaysSoAndKeepsItsEarlierFiles) {
    ASSERT_TRUE(WriteUsbNand(stick, {Source("a.qmb", 20000)}, kKorean).outcome);
    const QMap<QString, QByteArray> before = DriveSnapshot(stick);

    // Small enough to pass the check made before writing: 20000 + 60000 + 60000 = 140000 of 307200
    // bytes. The failure can then come only from the filler, in the middle of the run.
    const UsbSelection selection{Source("a.qmb", 60000), Source("b.qmb", 60000)};
    FillingSync sync(stick + "filler");
    const UsbWriteResult written = WriteUsbNand(stick, selection, kKorean, sync);
    EXPECT_FALSE(written.outcome);
    // The message has to give the name the file would have had on the stick, not that of its
    // temporary copy.
    EXPECT_TRUE(written.outcome.detail.contains(stick + "nand1/b.qmb"))
        << qPrintable(written.outcome.detail);
    EXPECT_TRUE(written.outcome.detail.contains("No space left on device"))
        << qPrintable(written.outcome.detail);
    EXPECT_FALSE(HasTemporaryFile(stick));
    // The filler is not in the earlier snapshot, so it has to go before the two are compared.
    ASSERT_TRUE(QFile::remove(stick + "filler"));
    EXPECT_EQ(DriveSnapshot(stick), before);
}

// One real run of clipvane-cli under strace: every temporary file is flushed before it is renamed
// into place, and every folder a rename changed is flushed after it.
TEST(UsbWriteTrace, EachFileIsFlushedBeforeItsRenameAndItsFolderAfter) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    TempFolder config;
    TempFolder sources;
    TempFolder drive;
    const QString a = sources.Write("a.qmb", QmbFileOfSize(5000));
    const QString b = sources.Write("b.qma", MovieFile("b.qma", "b"));
    // Settings are looked up in an empty folder, so those of the user running the tests have no
    // effect.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.Path());
    env.insert("HOME", config.Path());
    const QString log = config.File("trace");
    const ProgramRun run =
        RunProgram(strace,
                   {"-f", "-qq", "-o", log, "-e",
                    "trace=openat,fsync,fdatasync,rename,renameat,renameat2,close",
                    QStringLiteral(CLI_PATH), "usb", "nand", drive.Path(), a, b},
                   env, 60000);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    // Follow which path each descriptor names, and note the flushed paths in order.
    const QRegularExpression open(R"re(openat\(AT_FDCWD, "([^"]+)", [^)]*\) = (\d+))re");
    const QRegularExpression flush(R"re(f(?:data)?sync\((\d+)\) += 0)re");
    const QRegularExpression rename(
        R"re(rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]+)", (?:AT_FDCWD, )?"([^"]+)")re");
    QMap<QString, QString> descriptors;
    QStringList events;
    for (const QString& line : QString::fromUtf8(TempFolder::ReadFile(log)).split('\n')) {
        // With -f each line starts with the process id; dropping the first field leaves the call
        // itself.
        const QString call = line.section(' ', 1).trimmed();
        if (const auto m = open.match(call); m.hasMatch()) {
            // A number can be opened again only after it was closed, so overwriting its entry is
            // enough and close lines need no handling. Cleaned paths have no final slash, which
            // lets a folder opened as "nand1/" equal the parent path of a renamed file.
            descriptors[m.captured(2)] = QDir::cleanPath(m.captured(1));
        } else if (const auto m = flush.match(call); m.hasMatch()) {
            events << "flush " + descriptors.value(m.captured(1));
        } else if (const auto m = rename.match(call); m.hasMatch()) {
            events << "rename " + QDir::cleanPath(m.captured(1)) + " " +
                          QDir::cleanPath(m.captured(2));
        }
    }
    const QString root = QDir::cleanPath(drive.Path());
    int renames = 0;
    for (int i = 0; i < events.size(); ++i) {
        if (!events[i].startsWith("rename ")) {
            continue;
        }
        ++renames;
        // Splits "rename FROM TO" at its spaces: field 1 is the old path, field 2 the new one.
        // This holds only for paths without spaces.
        const QString from = events[i].section(' ', 1, 1);
        const QString to = events[i].section(' ', 2, 2);
        SCOPED_TRACE(qPrintable(to));
        // contains() compares whole entries, so a flush of another file whose path merely begins
        // alike does not count.
        EXPECT_TRUE(events.mid(0, i).contains("flush " + from)) << qPrintable(events.join('\n'));
        // One flush can serve several renames into the same folder, provided it comes after the
        // last of them.
        EXPECT_TRUE(events.mid(i).contains("flush " + QFileInfo(to).path()))
            << qPrintable(events.join('\n'));
    }
    // Nothing is moved aside on an empty drive, so each placed file costs one rename. Over an
    // earlier write it costs two.
    EXPECT_EQ(renames, 4); // a.qmb, b.qma, usb2nand.qcf, quadd.qcm
    // Ending on a flush means no rename is left waiting for one.
    EXPECT_TRUE(events.last().startsWith("flush " + root)) << qPrintable(events.join('\n'));
    EXPECT_EQ(drive.Read("nand1/b.qma"), MovieFile("b.qma", "b"));
}

// The real program over an earlier write, with an I/O error injected by strace at each rename
// and flush in turn (once, or from there on as on a stick that turned read-only), or killed
// there; then `usb repair`: the drive is whole every time, earlier or new, with no `~cv` file.
TEST(UsbWriteTrace, AFaultAtEachRenameAndFlushOfTheProgramLeavesTheDriveWholeAfterRepair) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    TempFolder config;
    TempFolder sources;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.Path());
    env.insert("HOME", config.Path());
    const QString cli = QStringLiteral(CLI_PATH);
    // A folder of its own lets the earlier files share their names with the new ones, so that the
    // later write replaces them.
    QDir().mkpath(sources.File("old"));
    const QStringList earlier{sources.Write("old/a.qmb", MovieFile("a.qmb", "old a")),
                              sources.Write("old/b.qmb", MovieFile("b.qmb", "b"))};
    const QStringList later{sources.Write("a.qmb", QmbFileOfSize(5000)),
                            sources.Write("b.qmb", QmbFileOfSize(7000))};
    const auto writeEarlier = [&](const QString& root) {
        const ProgramRun run = RunProgram(cli, QStringList{"usb", "nand", root} + earlier, env);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    };

    // The earlier and the new state, and how many renames and flushes the write makes.
    TempFolder clean;
    // The order matters: the earlier state is captured first, then the traced write over the same
    // drive gives both the call counts and the new state.
    writeEarlier(clean.Path());
    const QMap<QString, QByteArray> before = DriveSnapshot(clean.Path());
    const QString log = config.File("trace");
    const ProgramRun traced =
        RunProgram(strace,
                   QStringList{"-f", "-qq", "-o", log, "-e", "trace=rename,fsync", cli, "usb",
                               "nand", clean.Path()} +
                       later,
                   env);
    ASSERT_EQ(traced.exitCode, 0) << qPrintable(traced.err);
    const QMap<QString, QByteArray> after = DriveSnapshot(clean.Path());
    const QString calls = QString::fromUtf8(TempFolder::ReadFile(log));
    // The space before the name is the one after the process id. A call that strace splits in two
    // is counted once, since its resumed half lacks the opening bracket.
    const QMap<QString, int> counts{{"rename", int(calls.count(" rename("))},
                                    {"fsync", int(calls.count(" fsync("))}};
    // Each of the four is moved aside and then replaced, 4 * 2 = 8.
    ASSERT_EQ(counts["rename"], 8); // four files, each replacing an earlier one
    // Only a lower bound, against a trace that caught too little; the loop below uses the measured
    // number.
    ASSERT_GE(counts["fsync"], 10);

    for (const QString& call : counts.keys()) {
        // %1 takes the number of the call. A plain number hits that call alone, and a trailing
        // plus also hits every later one.
        for (const char* fault :
             {"error=EIO:when=%1", "error=EIO:when=%1+", "signal=KILL:when=%1"}) {
            for (int n = 1; n <= counts[call]; ++n) {
                // For the third flush and the second template this gives
                // "fsync:error=EIO:when=3+".
                const QString inject = call + ':' + QString(fault).arg(n);
                SCOPED_TRACE(qPrintable(inject));
                // A new drive for each fault, so that no run starts from what an earlier one left.
                TempFolder drive;
                writeEarlier(drive.Path());
                const ProgramRun run = RunProgram(
                    strace,
                    QStringList{"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                "inject=" + inject, cli, "usb", "nand", drive.Path()} +
                        later,
                    env);
                // Taken before the repair, to judge what the faulted run itself left behind.
                const QMap<QString, QByteArray> now = DriveSnapshot(drive.Path());
                const bool whole = now == before || now == after;
                if (inject.contains("KILL")) {
                    EXPECT_NE(run.exitCode, 0);
                } else {
                    // Removals are not faulted here, so there is no case of a finished write with
                    // a mere warning: each injected error has to fail the run.
                    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.out);
                    EXPECT_TRUE(run.err.contains("Input/output error")) << qPrintable(run.err);
                    // A drive caught between the two states is accepted only if the program names
                    // the repair command for it.
                    EXPECT_TRUE(whole || run.err.contains("usb repair " + drive.Path()))
                        << qPrintable(run.err);
                }
                // Runs without strace, so the fault is gone. It has to succeed also where the
                // failed run had already put everything back.
                const ProgramRun repaired = RunProgram(cli, {"usb", "repair", drive.Path()}, env);
                EXPECT_EQ(repaired.exitCode, 0) << qPrintable(repaired.err);
                const QMap<QString, QByteArray> settled = DriveSnapshot(drive.Path());
                // Either state will do, since which one results depends on how far the write had
                // come.
                EXPECT_TRUE(settled == before || settled == after)
                    << qPrintable(QStringList(settled.keys()).join(' '));
                EXPECT_FALSE(HasTemporaryFile(drive.Path()));
            }
        }
    }
}

} // namespace
