// Both drive layouts on a real FAT32 file system: an image made with mkfs.fat, filled through
// the layout code (on a loop mount when the machine allows it, else from a folder with mtools),
// checked with fsck.fat and read back with mtools.
#include "usb/core/usblayout.h"
#include "usb/core/usbwrite.h"

#include "tempfolder.h"
#include "usbboardfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The second search covers the sbin folders, which are often not on the PATH of an ordinary user
// although mkfs.fat and fsck.fat are installed there. An empty result means not found.
QString FindTool(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        path = QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin"});
    }
    return path;
}

// An exit code of -1 stands for a program that did not start, ran out of time or crashed.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

ToolRun RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Makes mtools skip its checks of the disk geometry, which a plain image file need not
    // satisfy.
    env.insert("MTOOLS_SKIP_CHECK", "1");
    p.setProcessEnvironment(env);
    // Error messages land in `output` as well, so a failed check can print the reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    // Also false when the program could not be started. After the kill, the second wait lets the
    // process end before its QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = p.readAll();
    return r;
}

// Every test gets an image of its own, formatted in SetUp. A test fills it once through FillImage
// and then examines it with the other helpers, which read the image file and not the folder that
// was written to.
class UsbFat32 : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "mdir"}) {
            if (FindTool(tool).isEmpty()) {
                // A skip in SetUp also keeps the test body from running, so a machine without the
                // tools reports a skip and not a failure.
                GTEST_SKIP() << tool << " is not installed (dosfstools, mtools)";
            }
        }
        image = work.File("stick.img");
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(64 * 1024 * 1024));
        file.close();
        // -F 32 is needed: for an image of only 64 MiB, mkfs.fat would choose a smaller FAT type
        // by itself.
        const ToolRun mkfs = RunTool(FindTool("mkfs.fat"), {"-F", "32", "-n", "CLIPVANE", image});
        ASSERT_EQ(mkfs.exitCode, 0) << mkfs.output.constData();
    }

    // Writes through `write` onto the image: straight onto a loop mount when one can be made,
    // otherwise into a folder whose tree mcopy then puts on the image.
    template <typename Write> void FillImage(Write write) {
        const QString mountPoint = work.File("mnt/");
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        const QString mount = FindTool("mount");
        // Mounting needs root, and even root may be refused, in a container for example. Any
        // failure here falls through to the mtools way.
        if (geteuid() == 0 && !mount.isEmpty() &&
            RunTool(mount, {"-t", "vfat", "-o", "loop", image, mountPoint}).exitCode == 0) {
            RecordProperty("filled", "loop mount");
            const Outcome written = write(mountPoint).outcome;
            // Unmounted before the result of the write is checked: a failing ASSERT returns at
            // once and would leave the image mounted. Unmounting also brings all data into the
            // image before fsck.fat and mtools read it.
            const ToolRun umount = RunTool(FindTool("umount"), {mountPoint});
            ASSERT_TRUE(written) << qPrintable(written.detail);
            ASSERT_EQ(umount.exitCode, 0) << umount.output.constData();
            return;
        }
        RecordProperty("filled", "mtools");
        const QString stage = work.File("stage/");
        ASSERT_TRUE(QDir().mkpath(stage));
        const Outcome written = write(stage).outcome;
        ASSERT_TRUE(written) << qPrintable(written.detail);
        // -s copies folders with their contents. The entries of `stage` are passed one by one, so
        // they land in the root of the image, "::/", without a "stage" folder around them.
        QStringList args{"-s", "-i", image};
        for (const QString& entry :
             QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            args << stage + entry;
        }
        args << "::/";
        const ToolRun copy = RunTool(FindTool("mcopy"), args);
        ASSERT_EQ(copy.exitCode, 0) << copy.output.constData();
    }

    QByteArray ReadBack(const QString& pathOnImage) {
        const QString local = work.File("back");
        // Each call uses the same local name. Removing the old file keeps a failed copy from
        // returning the bytes of an earlier read.
        QFile::remove(local);
        const ToolRun copy =
            RunTool(FindTool("mcopy"), {"-n", "-i", image, "::" + pathOnImage, local});
        EXPECT_EQ(copy.exitCode, 0) << copy.output.constData();
        return TempFolder::ReadFile(local);
    }

    QStringList Listing(const QString& folderOnImage) {
        const ToolRun dir = RunTool(FindTool("mdir"), {"-b", "-i", image, "::" + folderOnImage});
        EXPECT_EQ(dir.exitCode, 0) << dir.output.constData();
        // With -b, mdir prints one full path per line, folders ending in a slash. Sorting makes
        // the result independent of the order in which the entries were written.
        QStringList entries = QString::fromUtf8(dir.output).split('\n', Qt::SkipEmptyParts);
        entries.sort();
        return entries;
    }

    void ExpectCleanFat32() {
        // -n only checks and changes nothing on the image. -v prints the width of the FAT entries,
        // which proves that the file system is FAT32 and not just free of errors.
        const ToolRun fsck = RunTool(FindTool("fsck.fat"), {"-n", "-v", image});
        EXPECT_EQ(fsck.exitCode, 0) << fsck.output.constData();
        EXPECT_TRUE(fsck.output.contains("32 bit entries")) << fsck.output.constData();
    }

    TempFolder work;
    TempFolder sources;
    QString image;
};

TEST_F(UsbFat32, NandLayoutIsACleanFat32TreeWithTheExactFiles) {
    const QByteArray movie = QmbFileOfSize(300000);
    const QByteArray frames = MovieFile("second_clip.qma", "q");
    UsbSelection selection;
    // "second_clip" has 11 characters, more than the 8 of a short FAT name, so this file also
    // tests long names on the image.
    for (const auto& [name, bytes] : {std::pair{"a.qmb", movie}, {"second_clip.qma", frames}}) {
        const UsbItemResult made = MakeUsbItem(sources.Write(name, bytes));
        ASSERT_TRUE(made.outcome);
        selection.append(made.item);
    }
    FillImage([&](const QString& root) {
        return WriteUsbNand(root, selection, BoardCodePage::Korean949);
    });

    ExpectCleanFat32();
    EXPECT_EQ(Listing("/"), QStringList({"::/nand1/", "::/quadd.qcm", "::/usb2nand.qcf"}));
    EXPECT_EQ(Listing("/nand1"), QStringList({"::/nand1/a.qmb", "::/nand1/second_clip.qma"}));
    EXPECT_EQ(ReadBack("/usb2nand.qcf"), NandConfigBytes());
    EXPECT_EQ(ReadBack("/quadd.qcm"),
              ScenarioBytes(selection, ScenarioForm::Nand, BoardCodePage::Korean949));
    EXPECT_EQ(ReadBack("/nand1/a.qmb"), movie);
    EXPECT_EQ(ReadBack("/nand1/second_clip.qma"), frames);
}

TEST_F(UsbFat32, PlayLayoutIsACleanFat32TreeWithTheExactFiles) {
    const UsbItemResult made = MakeUsbItem(sources.Write("clip.qmb", QmbFileOfSize(70000)));
    ASSERT_TRUE(made.outcome);
    const UsbItem& clip = made.item;
    FillImage([&](const QString& root) {
        // The same clip is chosen twice: the scenario must hold two pages, but the folder only one
        // file.
        return WriteUsbPlay(root, {clip, clip}, BoardCodePage::Korean949);
    });

    ExpectCleanFat32();
    EXPECT_EQ(Listing("/"), QStringList({"::/quadd.qcm", "::/usbplay/"}));
    EXPECT_EQ(Listing("/usbplay"), QStringList({"::/usbplay/clip.qmb"}));
    EXPECT_EQ(ReadBack("/quadd.qcm"), QByteArray("\r\n[Snrload]\r\n[SnrInit]\r\n"
                                                 "[Page999 pBgF 43291 pWait 0,10]\r\n"
                                                 "[Page999 pBgF 43291 pWait 0,10]\r\n"
                                                 "[SnrEnd]\r\n[snrsave]\r\n"));
    EXPECT_EQ(ReadBack("/usbplay/clip.qmb"), QmbFileOfSize(70000));
}

} // namespace
