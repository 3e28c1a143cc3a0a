// The commit under its journal: a failure, a stick that turns read-only, or a kill at each flush,
// rename and removal of a write over an earlier one leaves, after the run or after the next,
// either the complete earlier state of the drive or the complete new one, with no `~cv` file.
#include "usb/core/stickjournal.h"
#include "usb/core/stickrepair.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include "tempfolder.h"
#include "usbboardfiles.h"
#include "usbdrivesnapshot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr BoardCodePage kKorean = BoardCodePage::Korean949;

enum class Call { FileFlush, FolderFlush, Rename, Remove };
enum class Fault {
    Once,     // the call fails, later ones work
    ReadOnly, // the call and every later one fails, as on a stick that turned read-only
    Kill,     // the process ends at the call, before making it
};

const char* CallName(Call call) {
    switch (call) {
    case Call::FileFlush:
        return "file flush";
    case Call::FolderFlush:
        return "folder flush";
    case Call::Rename:
        return "rename";
    case Call::Remove:
        return "remove";
    }
    return "";
}

const char* FaultName(Fault fault) {
    return fault == Fault::Once ? "fails once" : fault == Fault::ReadOnly ? "read-only" : "killed";
}

// Counts the calls of each kind and makes the chosen one fault.
class FaultSync final : public StickSync {
public:
    FaultSync() = default;
    FaultSync(Call call, int n, Fault fault) : call_(call), n_(n), fault_(fault), armed_(true) {}

    Outcome SyncFile(QFile& file) override {
        return Faulted(Call::FileFlush) ? Outcome::Failure(kCause) : StickSync::SyncFile(file);
    }
    Outcome SyncFolder(const QString& folder) override {
        return Faulted(Call::FolderFlush) ? Outcome::Failure(kCause)
                                          : StickSync::SyncFolder(folder);
    }
    Outcome Rename(const QString& from, const QString& to) override {
        return Faulted(Call::Rename) ? Outcome::Failure(kCause) : StickSync::Rename(from, to);
    }
    Outcome Remove(const QString& path) override {
        return Faulted(Call::Remove) ? Outcome::Failure(kCause) : StickSync::Remove(path);
    }

    int Count(Call call) const { return counts_[static_cast<int>(call)]; }
    bool Reached() const { return reached_; }

    static inline const QString kCause = QStringLiteral("Input/output error");

private:
    bool Faulted(Call call) {
        const int n = ++counts_[static_cast<int>(call)];
        if (!armed_) {
            return false;
        }
        if (reached_) {
            return fault_ == Fault::ReadOnly;
        }
        if (call != call_ || n != n_) {
            return false;
        }
        reached_ = true;
        if (fault_ == Fault::Kill) {
            ::_exit(0);
        }
        return true;
    }

    Call call_ = Call::Rename;
    int n_ = 0;
    Fault fault_ = Fault::Once;
    bool armed_ = false;
    bool reached_ = false;
    int counts_[4] = {};
};

// The drive without the `~cv` files.
QMap<QString, QByteArray> WithoutTemporaries(QMap<QString, QByteArray> snapshot) {
    snapshot.removeIf(
        [](const auto& entry) { return entry.key().contains(QStringLiteral("~cv")); });
    return snapshot;
}

class StickCommit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(sources.File("old")));
        ASSERT_TRUE(QDir().mkpath(sources.File("new")));
        earlier = {Item("old/a.qmb", "old a"), Item("old/b.qmb", "old b")};
        selection = {Item("new/a.qmb", "new a, longer"), Item("new/b.qmb", "new b"),
                     Item("new/c.qmb", "new c")};
        // What the drive holds before and after a clean run, measured on a drive of its own.
        TempFolder clean;
        MakeEarlier(clean.Path());
        before = DriveSnapshot(clean.Path());
        FaultSync counting;
        ASSERT_TRUE(WriteUsbNand(clean.Path(), selection, kKorean, counting).outcome);
        after = DriveSnapshot(clean.Path());
        for (Call call : {Call::FileFlush, Call::FolderFlush, Call::Rename, Call::Remove}) {
            counts[static_cast<int>(call)] = counting.Count(call);
        }
    }
    // A sound playback file of the name's format, made different by `tag`.
    UsbItem Item(const QString& name, const QByteArray& tag) {
        const UsbItemResult made = MakeUsbItem(sources.Write(name, MovieFile(name, tag)));
        EXPECT_TRUE(made.outcome) << qPrintable(made.outcome.detail);
        return made.item;
    }
    void MakeEarlier(const QString& root) {
        ASSERT_TRUE(WriteUsbNand(root, earlier, kKorean).outcome);
        ASSERT_TRUE(WriteFile(root + "nand1/other.qmb", "kept"));
    }
    static bool WriteFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    // Whole: exactly the earlier state or exactly the new one.
    ::testing::AssertionResult Whole(const QMap<QString, QByteArray>& snapshot) const {
        if (snapshot == before || snapshot == after) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << qPrintable(QStringList(snapshot.keys()).join(' '));
    }

    TempFolder sources;
    UsbSelection earlier;
    UsbSelection selection;
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    int counts[4] = {};
};

TEST_F(StickCommit, ACleanRunOverAnEarlierWriteFlushesRenamesAndRemovesThis) {
    // Three copies, two scenario files and the journal flushed; two earlier movies and two
    // earlier scenario files moved aside and removed with the journal.
    EXPECT_EQ(counts[static_cast<int>(Call::FileFlush)], 6);
    EXPECT_EQ(counts[static_cast<int>(Call::Rename)], 9);
    EXPECT_EQ(counts[static_cast<int>(Call::Remove)], 5);
    // The journal's name, each placed file's folder, the two folders of removed earlier files
    // and the root once the journal is gone.
    EXPECT_EQ(counts[static_cast<int>(Call::FolderFlush)], 9);
    EXPECT_NE(before, after);
}

TEST_F(StickCommit, AFaultAtAnyCallLeavesTheDriveWholeAfterTheRunOrTheNext) {
    for (Call call : {Call::FileFlush, Call::FolderFlush, Call::Rename, Call::Remove}) {
        for (Fault fault : {Fault::Once, Fault::ReadOnly, Fault::Kill}) {
            for (int n = 1; n <= counts[static_cast<int>(call)]; ++n) {
                SCOPED_TRACE(testing::Message()
                             << CallName(call) << ' ' << n << ' ' << FaultName(fault));
                TempFolder drive;
                MakeEarlier(drive.Path());
                ASSERT_EQ(DriveSnapshot(drive.Path()), before);

                if (fault == Fault::Kill) {
                    const pid_t child = ::fork();
                    ASSERT_GE(child, 0);
                    if (child == 0) {
                        FaultSync sync(call, n, fault);
                        (void)WriteUsbNand(drive.Path(), selection, kKorean, sync);
                        ::_exit(3); // the kill point was never reached
                    }
                    int status = 0;
                    ASSERT_EQ(::waitpid(child, &status, 0), child);
                    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                } else {
                    FaultSync sync(call, n, fault);
                    const UsbWriteResult written =
                        WriteUsbNand(drive.Path(), selection, kKorean, sync);
                    ASSERT_TRUE(sync.Reached());
                    const QMap<QString, QByteArray> now = DriveSnapshot(drive.Path());
                    if (written.outcome) {
                        // Only what a finished write removes last can fail it without failing
                        // the write: the warning names the file, and the next run removes it.
                        EXPECT_EQ(call, Call::Remove);
                        EXPECT_EQ(WithoutTemporaries(now), after);
                        ASSERT_FALSE(written.warnings.isEmpty());
                        EXPECT_TRUE(written.warnings.front().contains(drive.Path() + "~cv") ||
                                    written.warnings.front().contains(drive.Path() + "nand1/~cv"))
                            << qPrintable(written.warnings.join('\n'));
                    } else {
                        EXPECT_TRUE(written.outcome.detail.contains(FaultSync::kCause))
                            << qPrintable(written.outcome.detail);
                        if (!Whole(now)) {
                            // Left for the next run: the message says so.
                            EXPECT_TRUE(
                                written.outcome.detail.contains("usb repair " + drive.Path()))
                                << qPrintable(written.outcome.detail);
                        }
                    }
                    if (fault == Fault::Once && !written.outcome) {
                        EXPECT_TRUE(Whole(WithoutTemporaries(now)));
                    }
                }

                // The next run settles what it finds.
                StickRepairReport report;
                const UsbOutcome repaired = RepairStick(drive.Path(), SystemStickSync(), &report);
                ASSERT_TRUE(repaired) << qPrintable(repaired.outcome.detail);
                EXPECT_TRUE(Whole(DriveSnapshot(drive.Path())));
                EXPECT_FALSE(HasTemporaryFile(drive.Path()));

                // And a write after it goes through.
                ASSERT_TRUE(WriteUsbNand(drive.Path(), selection, kKorean).outcome);
                EXPECT_EQ(DriveSnapshot(drive.Path()), after);
            }
        }
    }
}

TEST_F(StickCommit, AKilledCommitIsTakenBackUntilItsLastCopyIsInPlaceAndFinishedAfter) {
    const int renames = counts[static_cast<int>(Call::Rename)];
    for (int n = 1; n <= renames + 1; ++n) {
        SCOPED_TRACE(n);
        TempFolder drive;
        MakeEarlier(drive.Path());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed at rename n, or (past the last) at the first removal.
            FaultSync sync(n <= renames ? Call::Rename : Call::Remove, n <= renames ? n : 1,
                           Fault::Kill);
            (void)WriteUsbNand(drive.Path(), selection, kKorean, sync);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(QFileInfo::exists(JournalPath(drive.Path())));

        StickRepairReport report;
        ASSERT_TRUE(RepairStick(drive.Path(), SystemStickSync(), &report));
        if (n <= renames) {
            EXPECT_EQ(report.action, StickRepairReport::Action::TakenBack);
            EXPECT_EQ(DriveSnapshot(drive.Path()), before);
        } else {
            EXPECT_EQ(report.action, StickRepairReport::Action::Finished);
            EXPECT_EQ(DriveSnapshot(drive.Path()), after);
        }
    }
}

TEST_F(StickCommit, AStickTurnedReadOnlyMidCommitIsNamedAndRestoredByTheNextWrite) {
    TempFolder drive;
    MakeEarlier(drive.Path());
    // a.qmb moved aside; its copy does not go in, nor does anything after.
    FaultSync sync(Call::Rename, 2, Fault::ReadOnly);
    const UsbWriteResult written = WriteUsbNand(drive.Path(), selection, kKorean, sync);
    ASSERT_FALSE(written.outcome);
    const UsbMessage moved = CannotMoveMessage(drive.Path() + "nand1/~cv1.tmp",
                                               drive.Path() + "nand1/a.qmb", FaultSync::kCause);
    const UsbMessage aside =
        EarlierFileAsideMessage(drive.Path() + "nand1/a.qmb", drive.Path() + "nand1/~cv6.tmp");
    const UsbMessage restores = NextRunRestoresMessage(drive.Path());
    EXPECT_TRUE(written.text.contains(moved.text)) << qPrintable(written.text);
    EXPECT_TRUE(written.text.contains(aside.text)) << qPrintable(written.text);
    EXPECT_TRUE(written.text.endsWith(restores.text)) << qPrintable(written.text);
    EXPECT_EQ(written.outcome.detail, moved.detail + "; " + aside.detail + "; " + restores.detail);
    EXPECT_EQ(drive.Read("nand1/~cv6.tmp"), MovieFile("a.qmb", "old a"));

    // The next write first restores the earlier state, then writes its own.
    const UsbSelection play{selection[2]};
    ASSERT_TRUE(WriteUsbPlay(drive.Path(), play, kKorean).outcome);
    EXPECT_EQ(drive.Read("nand1/a.qmb"), MovieFile("a.qmb", "old a"));
    EXPECT_EQ(drive.Read("usb2nand.qcf"), before.value("usb2nand.qcf"));
    EXPECT_EQ(drive.Read("usbplay/c.qmb"), MovieFile("c.qmb", "new c"));
    EXPECT_FALSE(QFileInfo::exists(drive.File("nand1/c.qmb")));
    EXPECT_FALSE(HasTemporaryFile(drive.Path()));
}

TEST_F(StickCommit, RepairRemovesTemporariesNoJournalNamesAndATornJournal) {
    TempFolder drive;
    MakeEarlier(drive.Path());
    const struct {
        const char* what;
        QStringList files; // written with some bytes
        QByteArray journal;
        StickRepairReport::Action action;
        int removed;
    } cases[] = {
        {"nothing to do", {}, {}, StickRepairReport::Action::None, 0},
        {"copies of a run killed while staging",
         {"nand1/~cv1.tmp", "~cv3.tmp", "usbplay/~CV2.TMP"},
         {},
         StickRepairReport::Action::None,
         3},
        {"a journal whose write was cut short",
         {"nand1/~cv1.tmp"},
         JournalBytes({{"nand1/~cv1.tmp", "nand1/a.qmb", "nand1/~cv2.tmp"}}).chopped(3),
         StickRepairReport::Action::Discarded,
         1},
        {"a journal with a damaged seal",
         {"nand1/~cv1.tmp"},
         JournalBytes({{"nand1/~cv1.tmp", "nand1/a.qmb", "nand1/~cv2.tmp"}})
             .replace("a.qmb", "b.qmb"),
         StickRepairReport::Action::Discarded,
         1},
    };
    ASSERT_TRUE(QDir().mkpath(drive.File("usbplay")));
    const QMap<QString, QByteArray> start = DriveSnapshot(drive.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& file : c.files) {
            ASSERT_TRUE(WriteFile(drive.File(file), "staged"));
        }
        if (!c.journal.isEmpty()) {
            ASSERT_TRUE(WriteFile(JournalPath(drive.Path()), c.journal));
        }
        StickRepairReport report;
        ASSERT_TRUE(RepairStick(drive.Path(), SystemStickSync(), &report));
        EXPECT_EQ(report.action, c.action);
        EXPECT_EQ(report.removedTemporaries, c.removed);
        EXPECT_EQ(DriveSnapshot(drive.Path()), start);
    }
    // A file of the drive that only looks like one stays.
    ASSERT_TRUE(WriteFile(drive.File("nand1/~cvnote.txt"), "mine"));
    ASSERT_TRUE(RepairStick(drive.Path()));
    EXPECT_EQ(drive.Read("nand1/~cvnote.txt"), QByteArray("mine"));
}

TEST(StickJournal, ReadsBackWhatItWroteAndNothingCutShort) {
    const QList<StickMove> moves{{"nand1/~cv1.tmp", "nand1/영상 1.qmb", "nand1/~cv4.tmp"},
                                 {"~cv3.tmp", "quadd.qcm", ""}};
    const QByteArray bytes = JournalBytes(moves);
    QList<StickMove> read;
    ASSERT_TRUE(ParseJournal(bytes, &read));
    EXPECT_EQ(read, moves);
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(ParseJournal(bytes.left(length), &read)) << length;
    }
}

} // namespace
