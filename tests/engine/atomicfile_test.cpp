/*
 * Saves files through AtomicFile and then looks at the folder from outside: the content, the
 * permissions, links and what else lies there. A save runs in the order Open, Write, Commit, and
 * until the commit succeeds the earlier file must stay as it was. Failures are provoked with real
 * conditions of the system, such as a missing folder or a size limit. The OutputPathCheck tests
 * cover what is asked before such a save: whether the path may be an output, and whether its
 * folder takes a new file.
 */
#include "engine/base/atomicfile.h"
#include "engine/base/outputpathcheck.h"
#include "engine/base/toolrunner.h"

#include "qmbreadonlyfolder.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The chain ends at the first step that fails, so the error is that step's own. The AtomicFile is
// gone when this returns, so callers that list the folder see what is left after its destructor.
bool Save(const QString& path, const QByteArray& bytes, QString* error = nullptr) {
    AtomicFile file(path);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (error) {
        *error = file.ErrorString();
    }
    return ok;
}

// Hidden and System are included so that a leftover temporary file shows up even under a name with
// a leading dot. Folders are not listed.
QStringList Entries(const TempFolder& folder) {
    return QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(AtomicFile, ReplacesTheFileWholeKeepingItsPermissionsAndLeavesNoTemporaryFile) {
    TempFolder folder;
    folder.Write("out.qmb", "an earlier, longer output");
    // Mode 0664. Group write is the telling bit: with the common umask 022 a newly made file would
    // lack it, so it is there just when the old permissions are carried over.
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(folder.File("out.qmb"), shared));
    ASSERT_TRUE(Save(folder.File("out.qmb"), "new"));
    EXPECT_EQ(folder.Read("out.qmb"), "new");
    // Qt also reports the current user's rights, in 0x0700. The mask keeps owner, group and other,
    // so 0x6664 becomes 0x6064, the value of shared.
    EXPECT_EQ(QFileInfo(folder.File("out.qmb")).permissions() & QFileDevice::Permissions(0x7077),
              shared);
    EXPECT_EQ(Entries(folder), QStringList{"out.qmb"});
}

// The temporary name is short, so a name that just fits is written the second time as well.
TEST(AtomicFile, ANameOf255BytesCanBeWrittenTwice) {
    TempFolder folder;
    // 251 + 4 = 255 bytes, the longest single name common Linux file systems take; a temporary
    // name made by adding to it would be refused.
    const QString name = QString(251, u'n') + QStringLiteral(".qmb");
    ASSERT_TRUE(Save(folder.File(name), "first"));
    QString error;
    ASSERT_TRUE(Save(folder.File(name), "second", &error)) << qPrintable(error);
    EXPECT_EQ(folder.Read(name), "second");
    EXPECT_EQ(Entries(folder), QStringList{name});
}

TEST(AtomicFile, ALinkToARegularFileIsWrittenThroughAndStays) {
    TempFolder folder;
    QDir(folder.Path()).mkdir("real");
    folder.Write("real/out.qmb", "old");
    // Renaming a new file over the path itself would put a plain file in the link's place and
    // leave real/out.qmb old, so the save has to work on the link's target.
    ASSERT_TRUE(QFile::link(folder.File("real/out.qmb"), folder.File("link.qmb")));
    ASSERT_TRUE(Save(folder.File("link.qmb"), "new"));
    EXPECT_TRUE(QFileInfo(folder.File("link.qmb")).isSymLink());
    EXPECT_EQ(folder.Read("real/out.qmb"), "new");
    EXPECT_EQ(QDir(folder.File("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"out.qmb"});
}

TEST(AtomicFile, ErrorsCarryTheSystemsCauseAndKeepTheEarlierFile) {
    TempFolder folder;
    QString error;
    EXPECT_FALSE(Save(folder.File("none/out.qmb"), "x", &error));
    EXPECT_EQ(error, QStringLiteral("cannot create %1: No such file or directory")
                         .arg(folder.File("none/out.qmb")));

    EXPECT_FALSE(Save(folder.File(QString(300, u'n')), "x", &error));
    EXPECT_TRUE(error.endsWith(QLatin1String(": File name too long"))) << qPrintable(error);

    QDir(folder.Path()).mkdir("locked");
    folder.Write("locked/out.qmb", "earlier");
    {
        ReadOnlyFolder readOnly(folder.File("locked"));
        // Root may write despite the folder's mode, so the refusal is expected just where the lock
        // takes hold. The content is checked after the block either way.
        if (readOnly.Enforced()) {
            EXPECT_FALSE(Save(folder.File("locked/out.qmb"), "x", &error));
            EXPECT_TRUE(error.endsWith(QLatin1String(": Permission denied")) ||
                        error.endsWith(QLatin1String(": Operation not permitted")))
                << qPrintable(error);
        }
    }
    EXPECT_EQ(folder.Read("locked/out.qmb"), "earlier");
}

// A disk that fills up while the bytes are written: a file-size limit gives the same failed
// write, with its own cause.
TEST(AtomicFile, AWriteBeyondTheFileSizeLimitNamesTheCauseAndLeavesNothing) {
    TempFolder folder;
    folder.Write("out.qmb", "earlier");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit return with
    // EFBIG, the "File too large" expected below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool saved = Save(folder.File("out.qmb"), QByteArray(100000, 'x'), &error);
    // Limit and handler hold for the whole process, so they are put back before a check prints or
    // a later test writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, QStringLiteral("cannot write %1: File too large").arg(folder.File("out.qmb")));
    EXPECT_EQ(folder.Read("out.qmb"), "earlier");
    EXPECT_EQ(Entries(folder), QStringList{"out.qmb"});
}

TEST(AtomicFile, AStopBeforeTheCommitKeepsTheEarlierFile) {
    TempFolder folder;
    folder.Write("out.qmb", "earlier");
    StopSource stop;
    AtomicFile file(folder.File("out.qmb"), stop.Token());
    ASSERT_TRUE(file.Open() && file.Write("new"));
    stop.RequestStop();
    // The object is still alive when the folder is listed below, so the temporary file must be
    // gone without the help of the destructor.
    EXPECT_FALSE(file.Commit());
    EXPECT_TRUE(file.ErrorString().contains("stopped"));
    EXPECT_EQ(folder.Read("out.qmb"), "earlier");
    EXPECT_EQ(Entries(folder), QStringList{"out.qmb"});
}

TEST(OutputPathCheck, RefusesTheSourceAndWhatIsNotARegularFile) {
    TempFolder folder;
    const QString source = folder.Write("m.qmb", "source");
    folder.Write("other.qmb", "other");
    ASSERT_TRUE(QFile::link(source, folder.File("to-source.qmb")));
    ASSERT_TRUE(QFile::link(folder.File("other.qmb"), folder.File("to-other.qmb")));
    ASSERT_TRUE(QFile::link("/dev/null", folder.File("to-device.qmb")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.File("fifo.qmb")).constData(), 0600), 0);
    QDir(folder.Path()).mkdir("folder.qmb");
    // Links are judged by what they lead to: to-source.qmb counts as the source, to-other.qmb
    // passes. new.qmb/x.qmb passes although new.qmb does not exist, as a missing folder is
    // reported by CheckOutputFolder; a file used as a folder is already unreachable here.
    const struct {
        const char* output;
        OutputPathProblem problem;
        const char* says;
    } cases[] = {
        {"new.qmb", OutputPathProblem::None, ""},
        {"other.qmb", OutputPathProblem::None, ""},
        {"to-other.qmb", OutputPathProblem::None, ""},
        {"m.qmb", OutputPathProblem::IsSource, "it is the source itself"},
        {"to-source.qmb", OutputPathProblem::IsSource, "it is the source itself"},
        {"to-device.qmb", OutputPathProblem::NotRegular, "it is a device"},
        {"fifo.qmb", OutputPathProblem::NotRegular, "it is a FIFO"},
        {"folder.qmb", OutputPathProblem::NotRegular, "it is a folder"},
        {"new.qmb/x.qmb", OutputPathProblem::None, ""},
        {"other.qmb/x.qmb", OutputPathProblem::Unreachable, ": Not a directory"},
    };
    for (const auto& c : cases) {
        const QString output = folder.File(c.output);
        EXPECT_EQ(OutputPathProblemOf(source, output), c.problem) << c.output;
        const Outcome outcome = CheckOutputPath(source, output);
        EXPECT_EQ(outcome.ok, c.problem == OutputPathProblem::None) << c.output;
        EXPECT_TRUE(outcome.detail.contains(QLatin1String(c.says))) << qPrintable(outcome.detail);
    }
}

// The folder is tried by making the output's temporary file there, and nothing is left behind.
TEST(OutputPathCheck, RefusesAFolderThatTakesNoNewFile) {
    TempFolder folder;
    folder.Write("plain", "a file, not a folder");
    QDir(folder.Path()).mkdir("locked");
    folder.Write("locked/earlier.qmb", "earlier");
    ASSERT_TRUE(QFile::link(folder.File("locked/earlier.qmb"), folder.File("to-locked.qmb")));
    ReadOnlyFolder readOnly(folder.File("locked"));
    const struct {
        const char* output;
        bool ok;
        const char* says; // the folder named and the system's cause
    } cases[] = {
        {"new.qmb", true, ""},
        {"missing/new.qmb", false, "the folder %1missing takes no new file: No such file"},
        {"plain/new.qmb", false, "the folder %1plain takes no new file: Not a directory"},
        {"locked/new.qmb", false, "the folder %1locked takes no new file: "},
        // A link is written through: the folder of the file it names counts.
        {"to-locked.qmb", false, "the folder %1locked takes no new file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        if (QByteArray(c.output).contains("locked") && !readOnly.Enforced()) {
            continue; // nothing makes a folder read-only here
        }
        const Outcome outcome = CheckOutputFolder(folder.File(c.output));
        EXPECT_EQ(outcome.ok, c.ok) << qPrintable(outcome.detail);
        if (!c.ok) {
            // The message opens with the path as asked for, then names the folder that refused.
            // For to-locked.qmb these differ: the link's own path comes first, the folder locked
            // after it.
            EXPECT_TRUE(outcome.detail.startsWith(
                QStringLiteral("cannot create %1: ").arg(folder.File(c.output))))
                << qPrintable(outcome.detail);
            EXPECT_TRUE(outcome.detail.contains(QString::fromLatin1(c.says).arg(folder.Path())))
                << qPrintable(outcome.detail);
            EXPECT_EQ(outcome.messageId, MessageId::OutputFolderNotWritable);
        }
    }
    // new.qmb is absent though its case succeeded, so the trial file was removed again.
    EXPECT_EQ(Entries(folder), (QStringList{"plain", "to-locked.qmb"}));
    EXPECT_EQ(QDir(folder.File("locked")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"earlier.qmb"});
}

} // namespace
