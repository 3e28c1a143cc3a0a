/*
 * Checks what the NAND and PLAY writes put on a drive, byte by byte, and which selections they
 * refuse. Most tests write small playback files to one temporary folder, turn them into items with
 * their measured size, and pass these to WriteUsbNand or WriteUsbPlay with a second folder as the
 * drive root. Successful runs are compared with the exact scenario, configuration and folder
 * listings. Refused runs are checked for the message, for a detail that names the cause, and
 * mostly for a drive left without any entry. The last tests look at making an item and at
 * formatting a size by themselves.
 */
#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include "tempfolder.h"
#include "usbboardfiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Used where the code page is not what is being tested. The tests about names pass their page
// explicitly.
constexpr BoardCodePage kKorean = BoardCodePage::Korean949;

// A detail by the wording rule: lower case first (or a path), one line, no full stop, and not
// the operator's text (whose lines end with a tab).
::testing::AssertionResult FollowsTheWordingRule(const QString& detail) {
    // The empty check has to come first, because front() may not be called on an empty string. A
    // detail that begins with a path passes, since a slash is not an upper case letter.
    if (detail.isEmpty() || detail.front().isUpper() || detail.contains(u'\t') ||
        detail.contains(u'\n') || detail.endsWith(u'.')) {
        return ::testing::AssertionFailure() << qPrintable(detail);
    }
    return ::testing::AssertionSuccess();
}

// A source folder with playback files and a separate folder standing for the drive root.
class UsbWriteTest : public ::testing::Test {
protected:
    // A sound playback file of the name's format, made different by `tag`.
    UsbItem Source(const QString& name, const QByteArray& tag) {
        const QString path = sources.Write(name, MovieFile(name, tag));
        const UsbItemResult made = MakeUsbItem(path);
        EXPECT_TRUE(made.outcome) << qPrintable(path);
        return made.item;
    }
    // An empty sub lists the drive root. The names are sorted, so whole lists can be compared, and
    // an unexpected extra entry fails the test just as a missing one does.
    QStringList DriveEntries(const QString& sub = {}) const {
        return QDir(drive.File(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    TempFolder sources;
    TempFolder drive;
};

// The same codes return below in the PLAY scenarios: 904 for a.qmb, 43291 for clip.qmb and 33531
// for café.qmb. They are worked out from UTF-16, so the code page of the board has no influence on
// them.
TEST(UsbBoardPathCode, IsTheCrcOfTheUtf16BoardPath) {
    EXPECT_EQ(BoardPathCode(QStringLiteral("a.qmb")), 904);
    EXPECT_EQ(BoardPathCode(QStringLiteral("clip.qmb")), 43291);
    EXPECT_EQ(BoardPathCode(QStringLiteral("영상.qmb")), 26918);
    EXPECT_EQ(BoardPathCode(QStringLiteral("café.qmb")), 33531);
}

TEST_F(UsbWriteTest, NandWritesConfigScenarioAndCopiesForTwoEntries) {
    const UsbSelection selection{Source("a.qmb", "AAAA"), Source("b.qma", "BB")};
    const Outcome written = WriteUsbNand(drive.Path(), selection, kKorean).outcome;
    ASSERT_TRUE(written) << qPrintable(written.detail);

    EXPECT_EQ(drive.Read("usb2nand.qcf"), QByteArray("usb2nand1 nand1\r\n"));
    // 9 characters for "usb2nand1", a space, 5 for "nand1" and the two line end bytes make 17.
    EXPECT_EQ(drive.Read("usb2nand.qcf").size(), 17);
    const QByteArray scenario = drive.Read("quadd.qcm");
    // The scenario has one page line for each entry, in the order of the selection, between fixed
    // lines. With two entries there are 7 line ends: the empty first line, two opening lines, two
    // pages and two closing lines.
    EXPECT_EQ(scenario, QByteArray("\r\n"
                                   "[Snrload]\r\n"
                                   "[SnrInit]\r\n"
                                   "[Page999 pBgF \"N:\\a.qmb\" pWait 0,10]\r\n"
                                   "[Page999 pBgF \"N:\\b.qma\" pWait 0,10]\r\n"
                                   "[SnrEnd]\r\n"
                                   "[snrsave]\r\n"));
    EXPECT_EQ(scenario.count("\r\n"), 7);
    EXPECT_EQ(DriveEntries(), QStringList({"nand1", "quadd.qcm", "usb2nand.qcf"}));
    EXPECT_EQ(DriveEntries("nand1"), QStringList({"a.qmb", "b.qma"}));
    EXPECT_EQ(drive.Read("nand1/a.qmb"), MovieFile("a.qmb", "AAAA"));
    EXPECT_EQ(drive.Read("nand1/b.qma"), MovieFile("b.qma", "BB"));
}

// PLAY refers to a file by its number, without quotes or a drive letter, where NAND writes its
// name. The listing of the root also proves that no usb2nand.qcf is made.
TEST_F(UsbWriteTest, PlayNamesFilesByCodeAndWritesNoNandConfig) {
    const UsbSelection selection{Source("a.qmb", "A1"), Source("clip.qmb", "C2")};
    ASSERT_TRUE(WriteUsbPlay(drive.Path(), selection, kKorean).outcome);

    EXPECT_EQ(drive.Read("quadd.qcm"), QByteArray("\r\n"
                                                  "[Snrload]\r\n"
                                                  "[SnrInit]\r\n"
                                                  "[Page999 pBgF 904 pWait 0,10]\r\n"
                                                  "[Page999 pBgF 43291 pWait 0,10]\r\n"
                                                  "[SnrEnd]\r\n"
                                                  "[snrsave]\r\n"));
    EXPECT_EQ(DriveEntries(), QStringList({"quadd.qcm", "usbplay"}));
    EXPECT_EQ(DriveEntries("usbplay"), QStringList({"a.qmb", "clip.qmb"}));
    EXPECT_EQ(drive.Read("usbplay/clip.qmb"), MovieFile("clip.qmb", "C2"));
}

// The entries of a selection are a play order, so a repeated file keeps both its lines while its
// copy is shared. The PLAY run goes to the same drive as the NAND run, so the count of 2 also
// needs the scenario to be replaced and not extended.
TEST_F(UsbWriteTest, TheSameFileTwiceIsListedTwiceAndCopiedToOneName) {
    const UsbItem a = Source("a.qmb", "AAAA");
    ASSERT_TRUE(WriteUsbNand(drive.Path(), {a, a}, kKorean).outcome);
    EXPECT_EQ(drive.Read("quadd.qcm").count("[Page999 pBgF \"N:\\a.qmb\" pWait 0,10]\r\n"), 2);
    EXPECT_EQ(DriveEntries("nand1"), QStringList({"a.qmb"}));

    ASSERT_TRUE(WriteUsbPlay(drive.Path(), {a, a}, kKorean).outcome);
    EXPECT_EQ(drive.Read("quadd.qcm").count("[Page999 pBgF 904 pWait 0,10]\r\n"), 2);
    EXPECT_EQ(DriveEntries("usbplay"), QStringList({"a.qmb"}));
}

TEST_F(UsbWriteTest, ExistingFoldersAreReusedAndOldFilesTruncated) {
    ASSERT_TRUE(QDir(drive.Path()).mkpath("nand1"));
    ASSERT_TRUE(QDir(drive.Path()).mkpath("usbplay"));
    drive.Write("nand1/other.qmb", "keep");
    drive.Write("usbplay/other.qmb", "keep");
    // The old files are all longer than what replaces them. Writing over them without cutting them
    // off would leave old bytes at the end, which the exact comparisons and the size of 17 would
    // show.
    drive.Write("nand1/a.qmb", "a much longer old copy");
    drive.Write("usb2nand.qcf", QByteArray(100, 'x'));
    drive.Write("quadd.qcm", QByteArray(1000, 'x'));
    const UsbItem a = Source("a.qmb", "new");

    const UsbWriteResult nand = WriteUsbNand(drive.Path(), {a}, kKorean);
    ASSERT_TRUE(nand.outcome) << qPrintable(nand.outcome.detail);
    // Older files are those in the layout folder that the selection does not replace. Here nand1
    // held other.qmb and a.qmb, and a.qmb is written anew, so 1 remains.
    EXPECT_EQ(nand.olderFiles, 1);
    EXPECT_TRUE(UsbWriteSuccessMessage(nand, true).contains(OlderFilesMessage(1, "nand1")));
    EXPECT_EQ(drive.Read("nand1/other.qmb"), QByteArray("keep"));
    EXPECT_EQ(drive.Read("nand1/a.qmb"), MovieFile("a.qmb", "new"));
    EXPECT_EQ(drive.Read("usb2nand.qcf").size(), 17);
    EXPECT_EQ(drive.Read("quadd.qcm"), ScenarioBytes({a}, ScenarioForm::Nand, kKorean));

    const UsbWriteResult play = WriteUsbPlay(drive.Path(), {a}, kKorean);
    ASSERT_TRUE(play.outcome) << qPrintable(play.outcome.detail);
    EXPECT_EQ(play.olderFiles, 1);
    EXPECT_EQ(DriveEntries("usbplay"), QStringList({"a.qmb", "other.qmb"}));
    // With other.qmb now in the selection, nothing in usbplay is left over. The count falls to 0
    // and the note has to disappear from the success message.
    const UsbWriteResult again = WriteUsbPlay(drive.Path(), {a, Source("other.qmb", "o")}, kKorean);
    EXPECT_EQ(again.olderFiles, 0);
    EXPECT_FALSE(UsbWriteSuccessMessage(again, false).contains(OlderFilesMessage(1, "usbplay")));
}

TEST_F(UsbWriteTest, EntriesThatAreMissingOrNotRegularFilesAreRefusedBeforeAnythingIsWritten) {
    const UsbItem a = Source("a.qmb", "AAAA");
    // The item is made while the file exists and the file is removed afterwards, as can happen
    // between adding an entry and writing. The write must look at the file again and not rely on
    // the item.
    UsbItem gone = Source("b.qmb", "BBBB");
    ASSERT_TRUE(QFile::remove(gone.filePath));
    // MakeUsbItem refuses folders, devices and missing files, so these items are copies of a valid
    // one with path and name changed. They keep its size, which means that the size cannot give
    // them away.
    UsbItem folder = a;
    folder.filePath = sources.File("folder.qmb");
    folder.fileName = "folder.qmb";
    ASSERT_TRUE(QDir().mkpath(folder.filePath));
    UsbItem device = a;
    device.filePath = sources.File("zero.qmb");
    device.fileName = "zero.qmb";
    // Reading /dev/zero never reaches an end, so the kind of file has to be checked before its
    // contents are read.
    ASSERT_TRUE(QFile::link("/dev/zero", device.filePath));
    UsbItem dangling = a;
    dangling.filePath = sources.File("dangling.qmb");
    dangling.fileName = "dangling.qmb";
    ASSERT_TRUE(QFile::link(sources.File("nowhere.qmb"), dangling.filePath));

    const struct {
        UsbItem item;
        MessageId messageId;
        QString message;
    } cases[] = {
        {gone, MessageId::FileMissing, gone.filePath + u' ' + StringText(MessageId::FileMissing)},
        {dangling, MessageId::FileMissing,
         dangling.filePath + u' ' + StringText(MessageId::FileMissing)},
        {folder, MessageId::None, NotARegularFileMessage(folder.filePath).text},
        {device, MessageId::None, NotARegularFileMessage(device.filePath).text},
    };
    for (const auto& c : cases) {
        for (bool nand : {true, false}) {
            SCOPED_TRACE(qPrintable(c.item.fileName + (nand ? " nand" : " play")));
            const UsbWriteResult written =
                nand ? WriteUsbNand(drive.Path(), {a, c.item, a}, kKorean)
                     : WriteUsbPlay(drive.Path(), {a, c.item, a}, kKorean);
            EXPECT_FALSE(written.outcome);
            EXPECT_EQ(written.outcome.messageId, c.messageId);
            EXPECT_EQ(written.text, c.message);
            EXPECT_TRUE(written.outcome.detail.contains(c.item.filePath));
            EXPECT_TRUE(FollowsTheWordingRule(written.outcome.detail));
            EXPECT_TRUE(DriveEntries().isEmpty());
        }
    }
}

// Each file is read as `clipvane-cli info` reads it before anything is written: a damaged file,
// one of another format than its name says, or no board file at all is refused and named.
TEST_F(UsbWriteTest, FilesThatAreDamagedOrMislabelledAreRefusedBeforeAnythingIsWritten) {
    const UsbItem sound = Source("sound.qmb", "S");
    const QByteArray qmb = MovieFile("x.qmb", "Q");
    QByteArray badCrc = qmb;
    // One flipped bit is enough: the rest of the file stays sound, so the refusal can come from
    // the header check alone.
    badCrc[32] = static_cast<char>(badCrc[32] ^ 1); // the header's CRC
    // The length is given because the data contains zero bytes. Without it the array would end at
    // the first of them, after four bytes.
    const QByteArray jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);
    const struct {
        QString name;
        QByteArray bytes;
        MessageId messageId;
        QString problem; // in the operator's text
    } cases[] = {
        {"truncated.qmb", qmb.chopped(7), MessageId::UsbFileDamaged, "the table's lengths"},
        {"badheader.qmb", badCrc, MessageId::UsbFileDamaged, "headerCrc"},
        {"photo.qmb", jpeg, MessageId::UsbNotBoardFile, "ffd8ffe0"},
        {"empty.qmd", {}, MessageId::UsbNotBoardFile, "the file is empty"},
        {"frames.qmb", MovieFile("x.qma", "A"), MessageId::UsbFileMislabelled, "QMA"},
        {"movie.qma", qmb, MessageId::UsbFileMislabelled, "QMB"},
        {"wide.qma", MovieFile("x.qmd", "D"), MessageId::UsbFileMislabelled, "QMD"},
        {"chunk.qmd", MovieFile("x.qmd", "D").chopped(20), MessageId::UsbFileDamaged,
         "runs past the end"},
    };
    for (const auto& c : cases) {
        const QString path = sources.Write(c.name, c.bytes);
        // The item is filled in by hand with the true path, name and size, so that nothing but the
        // content can be the reason for the refusal.
        const UsbItem item{path, c.name, c.bytes.size()};
        for (bool nand : {true, false}) {
            SCOPED_TRACE(qPrintable(c.name + (nand ? " nand" : " play")));
            const UsbWriteResult written = nand
                                               ? WriteUsbNand(drive.Path(), {sound, item}, kKorean)
                                               : WriteUsbPlay(drive.Path(), {sound, item}, kKorean);
            EXPECT_FALSE(written.outcome);
            EXPECT_EQ(written.outcome.messageId, c.messageId);
            EXPECT_TRUE(written.outcome.detail.contains(path))
                << qPrintable(written.outcome.detail);
            EXPECT_TRUE(written.outcome.detail.contains(c.problem))
                << qPrintable(written.outcome.detail);
            EXPECT_TRUE(written.text.contains(path)) << qPrintable(written.text);
            // Just the part of the message before its first colon is compared, as the path and the
            // problem are filled into the text that the operator sees.
            EXPECT_TRUE(written.text.startsWith(StringText(c.messageId).section(':', 0, 0)));
            EXPECT_TRUE(FollowsTheWordingRule(written.outcome.detail));
            EXPECT_TRUE(DriveEntries().isEmpty());
        }
    }
}

TEST_F(UsbWriteTest, NandTakesThirtyMebibytesAndRefusesOneByteMore) {
    const UsbItem one = Source("one.qmb", "1");
    const UsbItem two = Source("two.qmb", "22");
    // The tag of two.qmb is one byte longer, so swapping one.qmb for it raises the total by
    // exactly 1. The big file takes up the limit less the size of one.qmb: with one.qmb the sum is
    // the limit itself, with two.qmb it is the limit plus 1. The configuration and the scenario
    // are not counted, or the first sum would already be refused.
    ASSERT_EQ(two.fileSize, one.fileSize + 1);
    const UsbItemResult made =
        MakeUsbItem(sources.Write("big.qmb", QmbFileOfSize(kNandSizeLimit - one.fileSize)));
    ASSERT_TRUE(made.outcome);
    const UsbItem& bigItem = made.item;

    const Outcome atLimit = WriteUsbNand(drive.Path(), {bigItem, one}, kKorean).outcome;
    ASSERT_TRUE(atLimit) << qPrintable(atLimit.detail);
    EXPECT_EQ(QFileInfo(drive.File("nand1/big.qmb")).size(), kNandSizeLimit - one.fileSize);

    TempFolder other;
    const UsbWriteResult over = WriteUsbNand(other.Path(), {bigItem, two}, kKorean);
    EXPECT_FALSE(over.outcome);
    EXPECT_EQ(over.outcome.messageId, MessageId::BoardCapacityExceeded);
    EXPECT_EQ(over.text, StringText(MessageId::BoardCapacityExceeded) + NandLimitNote());
    // The detail gives the total that was reached in bytes, here one more than the limit.
    EXPECT_TRUE(over.outcome.detail.contains(QString::number(kNandSizeLimit + 1)))
        << qPrintable(over.outcome.detail);
    EXPECT_TRUE(FollowsTheWordingRule(over.outcome.detail));
    EXPECT_TRUE(QDir(other.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

    // PLAY has no limit.
    EXPECT_TRUE(WriteUsbPlay(other.Path(), {bigItem, two, bigItem}, kKorean).outcome);
}

TEST_F(UsbWriteTest, NandLimitUsesTheSizesMeasuredWhenAdded) {
    UsbItem a = Source("a.qmb", "small now");
    // The file on disk is tiny and just the stored size is too large. The refusal shows that the
    // limit is checked against the sizes in the items, without measuring the files again.
    a.fileSize = kNandSizeLimit + 1;
    EXPECT_EQ(WriteUsbNand(drive.Path(), {a}, kKorean).outcome.messageId,
              MessageId::BoardCapacityExceeded);
}

// Both runs are finished before the loop looks at the first result, so the listing at the end
// covers the two together.
TEST_F(UsbWriteTest, AnEmptySelectionWritesNothing) {
    for (const UsbWriteResult& o :
         {WriteUsbNand(drive.Path(), {}, kKorean), WriteUsbPlay(drive.Path(), {}, kKorean)}) {
        EXPECT_FALSE(o.outcome);
        EXPECT_EQ(o.outcome.messageId, MessageId::NoFilesListed);
        EXPECT_EQ(o.text, StringText(MessageId::NoFilesListed));
        EXPECT_TRUE(FollowsTheWordingRule(o.outcome.detail));
    }
    EXPECT_TRUE(DriveEntries().isEmpty());
}

TEST_F(UsbWriteTest, NamesGoIntoTheScenarioInTheBoardCodePage) {
    const UsbItem korean = Source("영상.qmb", "K");
    const UsbItem accented = Source("café.qmb", "E");

    ASSERT_TRUE(WriteUsbNand(drive.Path(), {korean}, BoardCodePage::Korean949).outcome);
    // In code page 949 the two syllables take two bytes each, bf b5 and bb f3. The copy on the
    // drive keeps its Unicode name, so the conversion applies to the scenario text alone.
    EXPECT_TRUE(drive.Read("quadd.qcm").contains("\"N:\\\xbf\xb5\xbb\xf3.qmb\""));
    EXPECT_EQ(drive.Read("nand1/영상.qmb"), MovieFile("영상.qmb", "K"));

    TempFolder western;
    ASSERT_TRUE(WriteUsbNand(western.Path(), {accented}, BoardCodePage::Western1252).outcome);
    EXPECT_TRUE(western.Read("quadd.qcm").contains("\"N:\\caf\xe9.qmb\""));
    ASSERT_TRUE(WriteUsbPlay(western.Path(), {accented}, BoardCodePage::Western1252).outcome);
    // The PLAY line holds the number of the name, the same 33531 as in the test of the codes,
    // although the code page here is a different one.
    EXPECT_TRUE(western.Read("quadd.qcm").contains("[Page999 pBgF 33531 pWait 0,10]"));
}

TEST_F(UsbWriteTest, ANameTheDriveCannotTakeIsRefusedBeforeAnythingIsWritten) {
    const UsbItem a = Source("a.qmb", "A");
    const UsbItem korean = Source("영상.qmb", "K");
    const UsbItem accented = Source("café.qmb", "E");
    const UsbItem colon = Source("a:b.qmb", "C");
    // The ending takes 4 characters, so these names are 248 and 249 characters long. The cases
    // below put the PLAY limit between the two, while NAND still takes the longer one.
    const UsbItem longest = Source(QString(248 - 4, u'x') + ".qmb", "L");
    const UsbItem tooLong = Source(QString(249 - 4, u'x') + ".qmb", "L");
    // The names from here on test the device names that Windows reserves. Case does not matter,
    // and what counts is the part before the first dot, so LPT9.tar.qmd is refused. COM0, COM10
    // and console merely resemble reserved names and have to pass.
    const UsbItem con = Source("CON.qmb", "R");
    const UsbItem nul = Source("nul.qma", "R");
    const UsbItem com1 = Source("com1.qmb", "R");
    const UsbItem lpt9 = Source("LPT9.tar.qmd", "R");
    const UsbItem com0 = Source("COM0.qmb", "R");
    const UsbItem com10 = Source("COM10.qmb", "R");
    const UsbItem console = Source("console.qmb", "R");
    const struct {
        UsbItem item;
        BoardCodePage codePage;
        bool play;
        bool refused;
    } cases[] = {
        {korean, BoardCodePage::Western1252, false, true},
        {korean, BoardCodePage::Western1252, true, true},
        {accented, BoardCodePage::Korean949, false, true},
        {colon, kKorean, false, true},
        {colon, kKorean, true, true},
        {longest, kKorean, true, false},
        {tooLong, kKorean, true, true},
        {tooLong, kKorean, false, false},
        {con, kKorean, false, true},
        {nul, kKorean, true, true},
        {com1, kKorean, false, true},
        {lpt9, kKorean, true, true},
        {com0, kKorean, false, false},
        {com10, kKorean, true, false},
        {console, kKorean, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.item.fileName + (c.play ? " play" : " nand")));
        // Each case gets a new drive. Some cases succeed and write files, which would spoil the
        // check for an empty drive in the cases after them.
        TempFolder target;
        const UsbSelection selection{a, c.item};
        const UsbWriteResult r = c.play ? WriteUsbPlay(target.Path(), selection, c.codePage)
                                        : WriteUsbNand(target.Path(), selection, c.codePage);
        const Outcome& o = r.outcome;
        EXPECT_EQ(o.ok, !c.refused) << qPrintable(o.detail);
        if (c.refused) {
            EXPECT_TRUE(o.detail.contains(c.item.filePath)) << qPrintable(o.detail);
            EXPECT_TRUE(FollowsTheWordingRule(o.detail));
            const bool reserved =
                c.item.fileName.startsWith("CON.") || c.item.fileName.contains("nul") ||
                c.item.fileName.contains("com1") || c.item.fileName.contains("LPT9");
            // The comparison works in both directions: a reserved name must get this message, and
            // a name refused for its length, a colon or its characters must not.
            EXPECT_EQ(r.text == ReservedNameMessage(c.item.filePath).text, reserved);
            EXPECT_TRUE(QDir(target.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        }
    }
}

TEST_F(UsbWriteTest, ALayoutFolderThatIsAFileOrAMissingDriveIsNamed) {
    // A plain file occupies the name of the layout folder, so the folder cannot be made. The
    // listing afterwards shows that the file is still there and that neither a scenario nor a
    // configuration was written.
    drive.Write("nand1", "a file where the folder should be");
    const Outcome o = WriteUsbNand(drive.Path(), {Source("a.qmb", "A")}, kKorean).outcome;
    EXPECT_FALSE(o);
    EXPECT_TRUE(o.detail.contains(drive.File("nand1/"))) << qPrintable(o.detail);
    EXPECT_TRUE(o.detail.contains("Not a directory")) << qPrintable(o.detail);
    EXPECT_EQ(DriveEntries(), QStringList({"nand1"}));

    const Outcome noDrive =
        WriteUsbPlay(drive.File("missing/"), {Source("b.qmb", "B")}, kKorean).outcome;
    EXPECT_FALSE(noDrive);
    EXPECT_TRUE(noDrive.detail.contains(drive.File("missing/"))) << qPrintable(noDrive.detail);
}

TEST(UsbItemMaking, AnEntryIsMeasuredAndAMissingOrIrregularFileIsNamed) {
    TempFolder folder;
    // Five arbitrary bytes are no playback file, yet the item is made. MakeUsbItem checks that the
    // path is a regular file and measures it; the content is judged when the drive is written.
    const QString clip = folder.Write("clip.qmb", "12345");
    // The folder has the ending of a playback file, so a check of the name alone would let it
    // through.
    QDir(folder.Path()).mkpath("dir.qmb");
    const UsbItemResult made = MakeUsbItem(clip);
    ASSERT_TRUE(made.outcome) << qPrintable(made.outcome.detail);
    EXPECT_EQ(made.item.filePath, clip);
    EXPECT_EQ(made.item.fileName, "clip.qmb");
    EXPECT_EQ(made.item.fileSize, 5);

    const struct {
        QString path;
        MessageId messageId;
        QString text;
    } refused[] = {
        {folder.File("gone.qmb"), MessageId::FileMissing,
         MissingFileMessage(folder.File("gone.qmb")).text},
        {folder.File("dir.qmb"), MessageId::None,
         NotARegularFileMessage(folder.File("dir.qmb")).text},
    };
    for (const auto& c : refused) {
        const UsbItemResult r = MakeUsbItem(c.path);
        EXPECT_FALSE(r.outcome) << qPrintable(c.path);
        EXPECT_EQ(r.outcome.messageId, c.messageId) << qPrintable(c.path);
        EXPECT_EQ(r.text, c.text);
        EXPECT_TRUE(r.outcome.detail.contains(c.path));
        EXPECT_TRUE(FollowsTheWordingRule(r.outcome.detail));
    }
}

// Kilobytes are rounded down but are at least 1 for a size above zero, and megabytes begin one
// byte above 1048576. The digits after the point are not a decimal fraction: they are the
// remaining whole kilobytes divided by ten and rounded down. For 1572864 the remainder is 512 KB,
// which gives 51 and "1.51MB"; for 2097151 it is 1023 KB, which gives 102 and "1.102MB".
TEST(UsbFormatTotalSize, FollowsTheKilobyteAndMegabyteSteps) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0KB"},         {-5, "0KB"},         {1, "1KB"},           {1000, "1KB"},
        {1024, "1KB"},      {1025, "1KB"},       {2048, "2KB"},        {1048576, "1024KB"},
        {1048577, "1.0MB"}, {1572864, "1.51MB"}, {2097151, "1.102MB"}, {31457280, "30.0MB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTotalSize(c.bytes), c.text) << c.bytes;
    }
}

} // namespace
