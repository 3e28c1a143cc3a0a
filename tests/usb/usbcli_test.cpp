// clipvane-cli usb as a program, with its settings in a fixture folder.
#include "texts/stringtable.h"
#include "usb/core/stickjournal.h"
#include "usb/core/usblayout.h"

#include "programrun.h"
#include "tempfolder.h"
#include "usbboardfiles.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using CliRun = ProgramRun;

// Runs the built program against three temporary folders: its settings, the files to copy and the
// drive to write. Google Test makes a new fixture object for each test, so a test starts with an
// empty drive and without settings. Within a test the drive keeps what earlier runs wrote, and
// several tests build on that.
class UsbCli : public ::testing::Test {
protected:
    // The settings clipvane-cli reads: "Language"/"language" and, when given, "GLBSET"/"BOARDCP".
    void SetLanguage(int language, int boardCodePage = 0) {
        // The path that Qt's native user settings have below XDG_CONFIG_HOME, which Run points at
        // the same folder. The native format on Linux is an INI file, so IniFormat writes what the
        // program can read.
        QSettings s(config.File("Local AppWizard-Generated Applications/Clipvane.conf"),
                    QSettings::IniFormat);
        s.setValue("Language/language", language);
        // With 0 the key is not touched: a code page set by an earlier call in the same test would
        // stay.
        if (boardCodePage) {
            s.setValue("GLBSET/BOARDCP", boardCodePage);
        }
    }

    // Puts "usb" before the arguments and trims both outputs, so that a test can compare a whole
    // message without its last line break. Tests that run the program through strace or redirect
    // its output cannot use this and set up the same environment themselves.
    CliRun Run(const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the user's own settings out of the test. HOME is moved too, for whatever is looked
        // up there instead of in XDG_CONFIG_HOME.
        env.insert("XDG_CONFIG_HOME", config.Path());
        env.insert("HOME", config.Path());
        CliRun r = RunProgram(QStringLiteral(CLI_PATH), QStringList{"usb"} + args, env, 60000);
        r.out = r.out.trimmed();
        r.err = r.err.trimmed();
        return r;
    }

    // A sound playback file of the name's format in the sources, made different by `tag`.
    QString Movie(const QString& name, const QByteArray& tag) {
        // The same name and tag give the same bytes, so a test can check a copy on the drive
        // against a second call of MovieFile.
        return sources.Write(name, MovieFile(name, tag));
    }
    static QString Korean(int id) {
        // Trimmed because Run trims the output it is compared with.
        return QString::fromUtf8(StringSource(static_cast<MessageId>(id))).trimmed();
    }
    bool DriveIsEmpty() const {
        // Without NoDotAndDotDot a folder would never count as empty. Temporary files named ~cv…
        // are not hidden, so one left behind counts as well.
        return QDir(drive.Path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TempFolder config;
    TempFolder sources;
    TempFolder drive;
};

TEST_F(UsbCli, WritesBothLayoutsAndReportsInKorean) {
    SetLanguage(1);
    const QString a = Movie("a.qmb", "AAAA");
    const QString b = Movie("영상.qma", "BB");

    const CliRun nand = Run({"nand", drive.Path(), a, b});
    EXPECT_EQ(nand.exitCode, 0) << qPrintable(nand.err);
    // A plain folder, no removable drive: nothing to remove, the files are in the folder.
    EXPECT_EQ(nand.out.split('\n'), QStringList({Korean(107), "모든 파일을 폴더에 썼습니다: " +
                                                                  QDir::cleanPath(drive.Path())}));
    EXPECT_EQ(drive.Read("usb2nand.qcf"), NandConfigBytes());
    // Names in the scenario are in code page 949 here: 영상 becomes the four bytes bf b5 bb f3,
    // while the copy in nand1 keeps its Unicode name. The pages follow the order of the arguments.
    EXPECT_EQ(drive.Read("quadd.qcm"), QByteArray("\r\n[Snrload]\r\n[SnrInit]\r\n"
                                                  "[Page999 pBgF \"N:\\a.qmb\" pWait 0,10]\r\n"
                                                  "[Page999 pBgF \"N:\\\xbf\xb5\xbb\xf3.qma\" "
                                                  "pWait 0,10]\r\n[SnrEnd]\r\n[snrsave]\r\n"));
    EXPECT_EQ(drive.Read("nand1/영상.qma"), MovieFile("영상.qma", "BB"));

    const CliRun play = Run({"play", drive.Path(), a});
    EXPECT_EQ(play.exitCode, 0) << qPrintable(play.err);
    EXPECT_EQ(play.out.split('\n').front(), Korean(111));

    // A file from before that the next scenario does not name. a.qmb is in usbplay from the run
    // above too, but it is in the scenario, so the count in the message is 1.
    drive.Write("usbplay/old.qmb", "old");
    const CliRun older = Run({"play", drive.Path(), a});
    EXPECT_EQ(older.exitCode, 0) << qPrintable(older.err);
    // value(1) gives an empty string when there is no second line, so the test fails here instead
    // of reading out of range.
    EXPECT_EQ(older.out.split('\n').value(1),
              "usbplay 폴더에 시나리오에 없는 이전 파일이 1개 있습니다.");
    EXPECT_TRUE(drive.Read("quadd.qcm").contains("[Page999 pBgF 904 pWait 0,10]\r\n"));
    EXPECT_EQ(drive.Read("usbplay/a.qmb"), MovieFile("a.qmb", "AAAA"));
}

TEST_F(UsbCli, RefusesWhatTheDialogRefusesAndWritesNothing) {
    SetLanguage(1);
    const QString a = Movie("a.qmb", "A");
    // Takes up the whole limit by itself: refused together with a.qmb below, accepted alone at the
    // end.
    const QString big = sources.Write("big.qmb", QmbFileOfSize(kNandSizeLimit));
    const QString zero = sources.File("zero.qmb");
    // A link with a good extension that leads to a device whose data never ends. Were the link not
    // made, the case below would meet a missing file instead, hence the ASSERT.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    // Files whose content is not what their names say, or not whole.
    const QByteArray sound = MovieFile("t.qmb", "T");
    const QString truncated = sources.Write("truncated.qmb", sound.chopped(5));
    // The length is given because the data holds a zero byte; without it the array would end after
    // four bytes.
    const QString jpeg = sources.Write("photo.qmb", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF", 10));
    // Sound content of one format under the extension of another.
    const QString frames = sources.Write("frames.qmb", MovieFile("frames.qma", "F"));
    QStringList eleven;
    for (int i = 0; i < 11; ++i) {
        eleven << a;
    }
    // NUL.qmb has sound content and is refused for its name, which Windows reserves for a device.
    // Messages 174 and 176 are compared up to their first colon, after which the path must follow.
    const struct {
        QStringList args;
        // 1 when the command is understood but the write is refused, 2 when the arguments
        // themselves are wrong. So nand with a drive and no files gives 1, play without a drive
        // gives 2.
        int exitCode;
        QString message; // contained in standard error
    } cases[] = {
        {QStringList{"nand", drive.Path()}, 1, Korean(110)},
        {QStringList{"play", drive.Path()} + eleven, 1, Korean(105)},
        {{"play", drive.Path(), sources.File("gone.qmb")},
         1,
         sources.File("gone.qmb") + ' ' + Korean(106)},
        {{"nand", drive.Path(), big, a}, 1, Korean(109)},
        {{"play", drive.Path(), zero}, 1, "일반 파일이 아닙니다: " + zero},
        {{"play", drive.Path(), a, Movie("NUL.qmb", "n")}, 1, sources.File("NUL.qmb")},
        {{"nand", drive.File("none"), a}, 1, drive.File("none")},
        {{"play", drive.Path(), a, truncated},
         1,
         Korean(174).section(':', 0, 0) + ": " + truncated},
        {{"nand", drive.Path(), jpeg, a}, 1, Korean(176).section(':', 0, 0) + ": " + jpeg},
        {{"play", drive.Path(), frames}, 1, frames + " (QMA"},
        {{"nand", drive.Path(), sources.Write("s.qia", "x")}, 2, "s.qia"},
        {{"copy", drive.Path(), a}, 2, "usage"},
        {{"play"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const CliRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(r.err);
        EXPECT_TRUE(r.out.isEmpty()) << qPrintable(r.out);
        // Also what lets the cases share one drive: each must leave it empty for the next. The run
        // that succeeds comes after the loop for that reason.
        EXPECT_TRUE(DriveIsEmpty()) << qPrintable(c.args.join(' '));
    }
    // Exactly 30 MiB is taken.
    const CliRun limit = Run({"nand", drive.Path(), big});
    EXPECT_EQ(limit.exitCode, 0) << qPrintable(limit.err);
}

TEST_F(UsbCli, TheEnglishResourcesWriteNamesInWindows1252) {
    SetLanguage(0);
    const QString accented = Movie("café.qmb", "E");
    const QString korean = Movie("영상.qmb", "K");

    // One name that does not fit the code page refuses the whole write: é exists in Windows-1252,
    // Hangul does not. The message must name the file at fault.
    const CliRun refused = Run({"nand", drive.Path(), accented, korean});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(korean)) << qPrintable(refused.err);
    EXPECT_TRUE(DriveIsEmpty());

    const CliRun written = Run({"nand", drive.Path(), accented});
    EXPECT_EQ(written.exitCode, 0) << qPrintable(written.err);
    EXPECT_NE(written.out, Korean(107)); // the English text
    // é is the single byte e9 in Windows-1252.
    EXPECT_TRUE(drive.Read("quadd.qcm").contains("\"N:\\caf\xe9.qmb\""));

    SetLanguage(0, 949); // the setting overrides the language's code page
    const CliRun overridden = Run({"nand", drive.Path(), korean});
    EXPECT_EQ(overridden.exitCode, 0) << qPrintable(overridden.err);
    EXPECT_TRUE(drive.Read("quadd.qcm").contains("\"N:\\\xbf\xb5\xbb\xf3.qmb\""));
}

TEST_F(UsbCli, RepairOnlySettlesWhatAWriteLeftAndSaysWhatItDid) {
    SetLanguage(0);
    const QString a = Movie("a.qmb", "AAAA");
    ASSERT_EQ(Run({"nand", drive.Path(), a}).exitCode, 0);
    // Kept to show at the end that neither repair changed the scenario.
    const QByteArray scenario = drive.Read("quadd.qcm");

    const CliRun nothing = Run({"repair", drive.Path()});
    EXPECT_EQ(nothing.exitCode, 0) << qPrintable(nothing.err);
    EXPECT_EQ(nothing.out, "Nothing to repair: no write was cut short on this drive.");

    // A run killed while it staged its copies, and one killed in its commit, a.qmb aside.
    drive.Write("nand1/~cv1.tmp", "staged");
    // One file in nand1 and one in the root, so both places must be searched for the count to be
    // 2. There is no journal, so they are just removed.
    drive.Write("~cv2.tmp", "staged");
    const CliRun removed = Run({"repair", drive.Path()});
    EXPECT_EQ(removed.exitCode, 0) << qPrintable(removed.err);
    EXPECT_EQ(removed.out, "Removed 2 temporary files that were left.");
    // Builds the state in the middle of a commit: the earlier a.qmb is now ~cv3.tmp, the new one
    // still waits as ~cv1.tmp, and the journal ties both to their target. Without the journal this
    // would look like the leftovers above, though ~cv3.tmp is the only copy of the earlier file.
    ASSERT_TRUE(QFile::rename(drive.File("nand1/a.qmb"), drive.File("nand1/~cv3.tmp")));
    drive.Write("nand1/~cv1.tmp", "new a");
    drive.Write(QStringLiteral("~cvjrnl.tmp"),
                JournalBytes({{"nand1/~cv1.tmp", "nand1/a.qmb", "nand1/~cv3.tmp"}}));
    const CliRun back = Run({"repair", drive.Path()});
    EXPECT_EQ(back.exitCode, 0) << qPrintable(back.err);
    EXPECT_EQ(back.out, "Took back a write that was cut short: the drive holds its earlier files.");
    // The earlier bytes, not "new a": the write is undone, not finished.
    EXPECT_EQ(drive.Read("nand1/a.qmb"), MovieFile("a.qmb", "AAAA"));
    EXPECT_EQ(drive.Read("quadd.qcm"), scenario);
    // entryList sorts by name, so the order is fixed. The journal and the ~cv files must be gone.
    EXPECT_EQ(QDir(drive.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"nand1", "quadd.qcm", "usb2nand.qcf"}));

    // repair takes one root and nothing else: no root, a file after it or an option is a usage
    // error.
    for (const QStringList& args : {QStringList{"repair"},
                                    {"repair", drive.Path(), a},
                                    {"repair", drive.Path(), "--eject"}}) {
        const CliRun wrong = Run(args);
        EXPECT_EQ(wrong.exitCode, 2) << qPrintable(args.join(' '));
        EXPECT_TRUE(wrong.err.contains("repair ROOT")) << qPrintable(wrong.err);
    }
}

TEST_F(UsbCli, AStandardOutputThatCannotBeWrittenFailsTheRun) {
    SetLanguage(0);
    const QString a = Movie("a.qmb", "AAAA");
    for (const QString command : {"nand", "repair"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.Path());
        env.insert("HOME", config.Path());
        p.setProcessEnvironment(env);
        // On Linux, writing to /dev/full fails with "No space left on device". Standard error is
        // not redirected and can still be read below.
        p.setStandardOutputFile("/dev/full");
        p.start(QStringLiteral(CLI_PATH), command == "nand"
                                              ? QStringList{"usb", "nand", drive.Path(), a}
                                              : QStringList{"usb", "repair", drive.Path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << qPrintable(command);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                        .contains("cannot write the standard output: No space left on device"));
    }
}

// The earlier copy moved aside cannot be removed at the end (strace fails the removal): the run
// succeeds, names it in a warning, and the next run removes it.
TEST_F(UsbCli, AnEarlierCopyThatCannotBeRemovedIsNamedInAWarning) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) {
        GTEST_SKIP() << "strace is not installed";
    }
    SetLanguage(0);
    const QString a = Movie("a.qmb", "AAAA");
    // Puts an a.qmb on the drive, so that the next write has an earlier copy to move aside and
    // remove.
    ASSERT_EQ(Run({"nand", drive.Path(), a}).exitCode, 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.Path());
    env.insert("HOME", config.Path());
    // strace makes the first unlink fail with EIO and lets later ones through. -f follows threads
    // and child processes, and the trace goes to /dev/null so that standard error holds the
    // program's own messages.
    const CliRun warned = RunProgram(strace,
                                     {"-f", "-qq", "-o", "/dev/null", "-e", "trace=unlink", "-e",
                                      "inject=unlink:error=EIO:when=1", QStringLiteral(CLI_PATH),
                                      "usb", "nand", drive.Path(), a},
                                     env, 60000);
    EXPECT_EQ(warned.exitCode, 0) << qPrintable(warned.err);
    EXPECT_EQ(warned.out.trimmed().split('\n').size(), 2) << qPrintable(warned.out);
    EXPECT_TRUE(warned.err.contains("Cannot remove the file: " + drive.Path() + "nand1/~cv"))
        << qPrintable(warned.err);
    EXPECT_TRUE(warned.err.contains("usb repair " + drive.Path())) << qPrintable(warned.err);
    // The new a.qmb and the earlier copy under its temporary name.
    EXPECT_EQ(QDir(drive.File("nand1")).entryList(QDir::Files).size(), 2);

    const CliRun repaired = Run({"repair", drive.Path()});
    EXPECT_EQ(repaired.out, "Removed 1 temporary file that was left.");
    EXPECT_EQ(QDir(drive.File("nand1")).entryList(QDir::Files), QStringList({"a.qmb"}));
}

// The code-page conversion cannot load its module (strace fails its first open): the write is
// refused before anything is written, instead of a scenario that names "N:\".
TEST_F(UsbCli, ACodePageConversionThatCannotRunRefusesTheWrite) {
    const QString strace = QStandardPaths::findExecutable("strace");
    QString module;
    // glibc keeps its converters as modules in a gconv folder, often below one named after the
    // platform, such as /usr/lib/x86_64-linux-gnu.
    for (const QString& folder : QDir("/usr/lib").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists("/usr/lib/" + folder + "/gconv/CP1252.so")) {
            module = "/usr/lib/" + folder + "/gconv/CP1252.so";
        }
    }
    if (strace.isEmpty() || module.isEmpty()) {
        GTEST_SKIP() << "strace or the CP1252 conversion module is not installed";
    }
    // Language 0 writes names in Windows-1252, which is what makes the program load this module.
    SetLanguage(0);
    const QString a = Movie("a.qmb", "AAAA");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.Path());
    env.insert("HOME", config.Path());
    // -P limits the tracing to calls on the module's path, so when=1 means the first open of that
    // file and not the first open of the whole run.
    const CliRun refused = RunProgram(strace,
                                      {"-f", "-qq", "-o", "/dev/null", "-P", module, "-e",
                                       "trace=openat", "-e", "inject=openat:error=EMFILE:when=1",
                                       QStringLiteral(CLI_PATH), "usb", "nand", drive.Path(), a},
                                      env, 60000);
    EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.out);
    EXPECT_TRUE(refused.err.contains("code page (CP1252)")) << qPrintable(refused.err);
    EXPECT_TRUE(DriveIsEmpty());
}

} // namespace
