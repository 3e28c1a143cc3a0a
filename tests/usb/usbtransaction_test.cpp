// The write run as one step: checks before anything is written, temporary copies read back and
// renamed into place, the scenario last, every file and folder flushed, and a failure at any step
// leaving the drive as it was.
#include "texts/stringtable.h"
#include "usb/core/stickio.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include "tempfolder.h"
#include "usbboardfiles.h"
#include "usbdrivesnapshot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

// The file names in these tests are plain ASCII, so their bytes come out the same in this code
// page and its choice has no part in the results.
constexpr BoardCodePage kKorean = BoardCodePage::Korean949;

// Records every flush as "file <temporary name>" or "folder <folder>" relative to the drive,
// and can fail the n-th call of each kind.
class RecordingSync final : public StickSync {
public:
    // The root must end with a slash: SyncFile and SyncFolder cut off root_.size() characters to
    // get the relative name, and SyncFolder appends "quadd.qcm" directly to it. A flush of the
    // drive root itself therefore leaves the bare event "folder ".
    explicit RecordingSync(QString root) : root_(std::move(root)) {}

    // The event is recorded before a failure is injected, so a flush that fails is still listed.
    // The counter rises before the callback is asked and only while a callback is set, so the
    // first call is number 1 and a case that holds 0 never matches. Without an injected reason the
    // base class does its own flush.
    Outcome SyncFile(QFile& file) override {
        events << QStringLiteral("file ") + file.fileName().mid(root_.size());
        if (onFile) {
            if (QString reason = onFile(++files_); !reason.isEmpty()) {
                return Outcome::Failure(reason);
            }
        }
        return StickSync::SyncFile(file);
    }
    Outcome SyncFolder(const QString& folder) override {
        // The scenario is looked up at the moment of the flush, so the suffix tells whether its
        // rename had already happened. That is how the event list can prove that the scenario
        // comes last.
        const bool scenario = QFileInfo::exists(root_ + "quadd.qcm");
        events << QStringLiteral("folder ") + folder.mid(root_.size()) +
                      (scenario ? QStringLiteral(" (scenario there)") : QString());
        if (onFolder) {
            if (QString reason = onFolder(++folders_); !reason.isEmpty()) {
                return Outcome::Failure(reason);
            }
        }
        return StickSync::SyncFolder(folder);
    }

    QStringList events;
    std::function<QString(int call)> onFile;
    std::function<QString(int call)> onFolder;

private:
    QString root_;
    int files_ = 0;
    int folders_ = 0;
};

class UsbTransaction : public ::testing::Test {
protected:
    // A sound playback file of the name's format, made different by `tag`.
    UsbItem Source(const QString& name, const QByteArray& tag) {
        return Written(name, MovieFile(name, tag));
    }
    // The parent folder is made first because names such as "old/a.qmb" carry one. A failed
    // MakeUsbItem is reported with EXPECT, which does not stop the test, so the item is returned
    // even then.
    UsbItem Written(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(sources.File(name)).path());
        const QString path = sources.Write(name, bytes);
        const UsbItemResult made = MakeUsbItem(path);
        EXPECT_TRUE(made.outcome) << qPrintable(path);
        return made.item;
    }
    // For paths that already exist, such as links or files on the drive, where Written would put
    // new bytes in their place.
    UsbItem ItemOf(const QString& path) {
        const UsbItemResult made = MakeUsbItem(path);
        EXPECT_TRUE(made.outcome) << qPrintable(path);
        return made.item;
    }
    // Folders count as well as files, so a layout folder left behind after a refusal is noticed
    // too. Temporary names start with a tilde and not with a dot, so they are not hidden from this
    // listing.
    bool DriveIsEmpty() const {
        return QDir(drive.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TempFolder sources;
    TempFolder drive;
};

TEST_F(UsbTransaction, EveryFileAndFolderIsFlushedAndTheScenarioComesLast) {
    const UsbSelection selection{Source("a.qmb", "AAAA"), Source("b.qma", "BB")};
    RecordingSync sync(drive.Path());
    const UsbWriteResult written = WriteUsbNand(drive.Path(), selection, kKorean, sync);
    ASSERT_TRUE(written.outcome) << qPrintable(written.outcome.detail);

    // The order is the point here. The temporary numbers run on across folders: 1 and 2 for the
    // sources, 3 for the configuration, 4 for the scenario. The journal is flushed, and then the
    // folder that holds its name, before the first rename, so a record of the moves is on the
    // drive before anything moves. After that each rename is followed by a flush of its own
    // folder.
    EXPECT_EQ(sync.events, QStringList({
                               "folder ", // nand1 made
                               "file nand1/~cv1.tmp", "file nand1/~cv2.tmp",
                               "file ~cv3.tmp",    // usb2nand.qcf
                               "file ~cv4.tmp",    // quadd.qcm
                               "file ~cvjrnl.tmp", // the journal of the moves
                               "folder ",          // the journal's name
                               "folder nand1/",    // a.qmb in place
                               "folder nand1/",    // b.qma in place
                               "folder ",          // usb2nand.qcf in place
                               "folder  (scenario there)",
                               "folder  (scenario there)", // the journal gone
                           }));
    EXPECT_EQ(drive.Read("nand1/a.qmb"), MovieFile("a.qmb", "AAAA"));
    EXPECT_FALSE(HasTemporaryFile(drive.Path()));

    // Over earlier files: they are moved aside while the run lasts and removed at its end.
    RecordingSync again(drive.Path());
    // The first PLAY run finds just the scenario of the NAND run in its way. The second also finds
    // its own two copies in usbplay, so between them both cases of replacing are covered.
    ASSERT_TRUE(WriteUsbPlay(drive.Path(), selection, kKorean, again).outcome);
    ASSERT_TRUE(WriteUsbPlay(drive.Path(), selection, kKorean, again).outcome);
    EXPECT_EQ(again.events.filter("file ").size(), 8); // three files and the journal, twice
    EXPECT_EQ(again.events.last(), "folder  (scenario there)");
    EXPECT_FALSE(HasTemporaryFile(drive.Path()));
    EXPECT_EQ(QDir(drive.File("usbplay")).entryList(QDir::Files), QStringList({"a.qmb", "b.qma"}));
}

// The drive starts with a complete earlier layout and one unrelated file. Each case then replaces
// a.qmb and b.qmb and adds c.qmb, so undoing it means restoring old contents as well as removing a
// new name.
TEST_F(UsbTransaction, AFailureAtAnyStepLeavesTheDriveAsItWas) {
    const UsbItem oldA = Source("old/a.qmb", "old a");
    const UsbItem oldB = Source("old/b.qmb", "old b");
    ASSERT_TRUE(WriteUsbNand(drive.Path(), {oldA, oldB}, kKorean).outcome);
    drive.Write("nand1/other.qmb", "kept");
    const QMap<QString, QByteArray> before = DriveSnapshot(drive.Path());

    // With three sources the file flushes are 1 to 3 for the copies, 4 for the configuration and 5
    // for the scenario. The folder nand1 is already there, so no flush is spent on making it:
    // folder flush 1 is for the journal's name, 2 to 4 for the copies put in place, 5 for the
    // configuration and 6 for the scenario. A change in the number or order of flushes moves these
    // numbers.
    const struct {
        const char* step;
        int failFile;   // the n-th file flush fails (0: none)
        int failFolder; // the n-th folder flush fails (0: none)
        bool removeC;   // the third source is removed at the first file flush
        QString cause;
    } cases[] = {
        {"a source removed during the run", 0, 0, true, "No such file or directory"},
        {"the second copy's flush", 2, 0, false, "Input/output error"},
        {"the scenario's flush", 5, 0, false, "Input/output error"},
        {"the folder after the first rename", 0, 2, false, "Input/output error"},
        {"the folder after the scenario's rename", 0, 6, false, "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The sources are written anew for each case, since the first case deletes new/c.qmb. The
        // recorder is new as well, so its call numbers start at 1 again.
        const UsbSelection selection{Source("new/a.qmb", "new a, longer"),
                                     Source("new/b.qmb", "new b"), Source("new/c.qmb", "new c")};
        RecordingSync sync(drive.Path());
        sync.onFile = [&](int call) {
            // The first file flush comes when the checks have passed and the first copy is
            // written, but before the third source is opened for copying. Removing the file here
            // makes the copying fail and not the checks.
            if (c.removeC && call == 1) {
                QFile::remove(selection[2].filePath);
            }
            return call == c.failFile ? QStringLiteral("Input/output error") : QString();
        };
        sync.onFolder = [&](int call) {
            return call == c.failFolder ? QStringLiteral("Input/output error") : QString();
        };
        const UsbWriteResult written = WriteUsbNand(drive.Path(), selection, kKorean, sync);
        EXPECT_FALSE(written.outcome);
        // The detail has to carry the cause of the first failure, even though the run has undone
        // its work since then.
        EXPECT_TRUE(written.outcome.detail.contains(c.cause)) << qPrintable(written.outcome.detail);
        // The cases share one drive, so this comparison is also the precondition of the next case.
        // If one case leaves something behind, the later ones fail with it.
        EXPECT_EQ(DriveSnapshot(drive.Path()), before);
        EXPECT_FALSE(HasTemporaryFile(drive.Path()));
    }
}

// The target usbplay/a.qmb is reached in three ways: by its own path, by a symbolic link outside
// the drive and by a hard link on it. Comparing path strings would catch the first alone, so the
// write has to recognise the file itself. The content is no playback file, yet the expected
// message is the one about overwriting, so this check must come before the contents are judged.
TEST_F(UsbTransaction, AFileOnTheDriveIsNeverCopiedOverItself) {
    ASSERT_TRUE(QDir().mkpath(drive.File("usbplay")));
    drive.Write("usbplay/a.qmb", "on the stick");
    ASSERT_TRUE(QFile::link(drive.File("usbplay/a.qmb"), sources.File("a.qmb")));
    ASSERT_EQ(::link(QFile::encodeName(drive.File("usbplay/a.qmb")).constData(),
                     QFile::encodeName(drive.File("a.qmb")).constData()),
              0);
    const QMap<QString, QByteArray> before = DriveSnapshot(drive.Path());

    for (const QString& path :
         {drive.File("usbplay/a.qmb"), sources.File("a.qmb"), drive.File("a.qmb")}) {
        SCOPED_TRACE(qPrintable(path));
        const UsbWriteResult written = WriteUsbPlay(drive.Path(), {ItemOf(path)}, kKorean);
        EXPECT_FALSE(written.outcome);
        EXPECT_EQ(written.text, OverwritesItselfMessage(path).text);
        EXPECT_TRUE(written.outcome.detail.contains(path));
        EXPECT_EQ(DriveSnapshot(drive.Path()), before);
    }
    // Another file of the drive may go into the layout.
    ASSERT_TRUE(QDir().mkpath(drive.File("clips")));
    drive.Write("clips/b.qmb", MovieFile("b.qmb", "from the stick"));
    ASSERT_TRUE(WriteUsbPlay(drive.Path(), {ItemOf(drive.File("clips/b.qmb"))}, kKorean).outcome);
    EXPECT_EQ(drive.Read("usbplay/b.qmb"), MovieFile("b.qmb", "from the stick"));
    EXPECT_EQ(drive.Read("usbplay/a.qmb"), QByteArray("on the stick"));
}

TEST_F(UsbTransaction, NamesEqualWithoutCaseAreRefusedUnlessTheyAreOneFile) {
    const UsbItem x1 = Source("sub1/x.qmb", "one");
    const UsbItem x2 = Source("sub2/x.qmb", "two");
    const UsbItem upper = Source("A.qmb", "upper");
    const UsbItem lower = Source("sub1/a.qmb", "lower");
    // The first pair holds two equal names from different folders, the second names that differ in
    // case alone. Both would end up as one file on a drive that ignores case. The explicit
    // std::pair gives the list its element type, which the braces after it rely on.
    for (const auto& [first, second] : {std::pair{x1, x2}, {upper, lower}}) {
        for (bool nand : {true, false}) {
            SCOPED_TRACE(qPrintable(second.filePath + (nand ? " nand" : " play")));
            // The clash sits behind a valid entry, so the check has to compare the entries among
            // themselves before c.qmb is copied.
            const UsbSelection selection{Source("c.qmb", "c"), first, second};
            const UsbWriteResult written = nand ? WriteUsbNand(drive.Path(), selection, kKorean)
                                                : WriteUsbPlay(drive.Path(), selection, kKorean);
            EXPECT_FALSE(written.outcome);
            EXPECT_EQ(written.text, SameNameTwiceMessage(first.filePath, second.filePath).text);
            EXPECT_EQ(written.outcome.detail,
                      SameNameTwiceMessage(first.filePath, second.filePath).detail);
            EXPECT_TRUE(DriveIsEmpty());
        }
    }
    // One file under two paths (a link) is the same file chosen twice.
    ASSERT_TRUE(QFile::link(x1.filePath, sources.File("sub2/X.qmb")));
    const UsbWriteResult same =
        WriteUsbPlay(drive.Path(), {x1, ItemOf(sources.File("sub2/X.qmb"))}, kKorean);
    ASSERT_TRUE(same.outcome) << qPrintable(same.outcome.detail);
    EXPECT_EQ(QDir(drive.File("usbplay")).entryList(QDir::Files), QStringList({"x.qmb"}));
    EXPECT_EQ(drive.Read("quadd.qcm").count("pWait"), 2);
}

// Records the reports and asks to stop at the n-th question (0: never), or from the first
// report of the Finishing stage on.
class RecordingWatch final : public UsbWriteWatch {
public:
    void Report(const UsbWriteProgress& progress) override {
        reports.append(progress);
        // Once set, the flag stays set, so a later report of another stage could not hide that
        // finishing had begun.
        finishing = finishing || progress.stage == UsbWriteProgress::Stage::Finishing;
    }
    bool StopRequested() override {
        ++questions;
        // The count is raised first, so stopAt is one-based and 0 never matches. With stopAt the
        // answer is yes exactly once, so the write must act on that one answer and cannot count on
        // being told again.
        return questions == stopAt || (stopWhenFinishing && finishing);
    }

    QList<UsbWriteProgress> reports;
    int questions = 0;
    int stopAt = 0;
    bool stopWhenFinishing = false;
    bool finishing = false;
};

TEST_F(UsbTransaction, ProgressGoesThroughEveryFileCopiedThenVerifiedAndEndsFinishing) {
    const QByteArray big = QmbFileOfSize(3 * 1024 * 1024 + 5); // a few chunks
    const UsbSelection selection{Written("a.qmb", big), Source("b.qma", "BB")};
    RecordingWatch watch;
    ASSERT_TRUE(WriteUsbNand(drive.Path(), selection, kKorean, SystemStickSync(), watch).outcome);

    // The factor 2 is there because each byte counts once when copied and once when read back.
    // Four files make up the total: two sources, the configuration and the scenario. The journal
    // is in neither the file count nor the bytes.
    const qint64 total = 2 * (big.size() + selection[1].fileSize + NandConfigBytes().size() +
                              drive.Read("quadd.qcm").size());
    QStringList steps;
    qint64 done = 0;
    for (const UsbWriteProgress& p : watch.reports) {
        EXPECT_EQ(p.files, 4);
        EXPECT_EQ(p.bytesTotal, total);
        EXPECT_GE(p.bytesDone, done);
        done = p.bytesDone;
        const QString step = QStringLiteral("%1 %2 %3")
                                 .arg(p.stage == UsbWriteProgress::Stage::Copying     ? "copying"
                                      : p.stage == UsbWriteProgress::Stage::Verifying ? "verifying"
                                                                                      : "finishing")
                                 .arg(p.file)
                                 .arg(p.fileName);
        // A large file gives several reports of the same stage, so equal neighbours are folded
        // into one step. A stage that came back later would still show up as a new step. The
        // finishing step has no file name, hence the trailing space in the expected text.
        if (steps.isEmpty() || steps.last() != step) {
            steps << step;
        }
    }
    EXPECT_EQ(done, total);
    EXPECT_EQ(steps, QStringList({"copying 1 a.qmb", "verifying 1 a.qmb", "copying 2 b.qma",
                                  "verifying 2 b.qma", "copying 3 usb2nand.qcf",
                                  "verifying 3 usb2nand.qcf", "copying 4 quadd.qcm",
                                  "verifying 4 quadd.qcm", "finishing 4 "}));
}

TEST_F(UsbTransaction, AStopBeforeTheCommitLeavesTheDriveAsItWasAndOneAfterItIsNotHonoured) {
    const UsbItem oldA = Source("old/a.qmb", "old a");
    ASSERT_TRUE(WriteUsbNand(drive.Path(), {oldA}, kKorean).outcome);
    const QMap<QString, QByteArray> before = DriveSnapshot(drive.Path());
    const UsbSelection selection{Written("new/a.qmb", QmbFileOfSize(2 * 1024 * 1024)),
                                 Source("new/b.qmb", "new b")};
    // This run is never stopped. It only finds out how many times a write of this selection asks
    // whether to stop, which sets the range for the loop below.
    RecordingWatch counting;
    ASSERT_TRUE(
        WriteUsbNand(drive.Path(), selection, kKorean, SystemStickSync(), counting).outcome);
    ASSERT_GT(counting.questions, 4);

    // The first drive now holds the new files, so a second one is brought to the same earlier
    // state. The snapshot taken from the first drive then serves for both.
    TempFolder other;
    ASSERT_TRUE(WriteUsbNand(other.Path(), {oldA}, kKorean).outcome);
    // Each stop must leave the old state, or the next round would start from a different drive. As
    // each counted question leads to a cancelled run, the loop also shows that no question is
    // asked once the files are being moved.
    for (int n = 1; n <= counting.questions; ++n) {
        SCOPED_TRACE(n);
        RecordingWatch watch;
        watch.stopAt = n;
        const UsbWriteResult written =
            WriteUsbNand(other.Path(), selection, kKorean, SystemStickSync(), watch);
        EXPECT_FALSE(written.outcome);
        EXPECT_EQ(written.outcome.messageId, MessageId::UsbWriteCancelled);
        EXPECT_EQ(DriveSnapshot(other.Path()), before);
    }
    // Once the files go into place the run finishes.
    RecordingWatch late;
    // The watch would now say yes to a question asked after finishing began. The run still has to
    // succeed and leave the same files as the run that was not disturbed.
    late.stopWhenFinishing = true;
    ASSERT_TRUE(WriteUsbNand(other.Path(), selection, kKorean, SystemStickSync(), late).outcome);
    EXPECT_EQ(DriveSnapshot(other.Path()), DriveSnapshot(drive.Path()));
}

} // namespace
