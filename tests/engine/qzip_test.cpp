/*
 * Starts the qzip program as a separate process in a temporary folder and checks its exit code,
 * its messages and the files it leaves. A good run writes a .qzp file beside the input, which must
 * unpack to the same bytes and end in the same checksum as the output of DeflateCompressFile. Bad
 * arguments and unusable files must fail with a message and leave existing files alone.
 */
#include "engine/base/deflatefile.h"

#include "boardjob.h"

#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct QzipRun {
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

// The arguments are passed without a shell, so an empty name or one with a leading dash arrives
// unchanged. Relative names are resolved in the given folder.
QzipRun Qzip(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setProgram(QStringLiteral(QZIP_PATH));
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.start();
    EXPECT_TRUE(process.waitForFinished(30000));
    // A crash is reported as -1, because exitCode is meaningful only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError()),
            QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// Mixes data that packs well with data that does not. In every 251 bytes the first 120 change
// slowly and the rest are random: for a size of 147, bytes 0 to 119 are patterned and 27 random
// ones follow. The fixed seed gives the same sample on each run.
QByteArray Sample(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator gen(3);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 251 < 120 ? (i / 97) % 7 : gen.bounded(256));
    }
    return bytes;
}

TEST(Qzip, WritesTheRawDeflateAndCrcOfTheFileBesideIt) {
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(147), qsizetype(600000)}) {
        SCOPED_TRACE(size);
        TempFolder t;
        const QByteArray data = Sample(size);
        t.Write("logo.bin", data);
        const QzipRun run = Qzip({"logo.bin"}, t.Path());
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.standardError);
        EXPECT_EQ(UnpackDeflateWithCrc(t.Read("logo.qzp"), "logo.qzp"), data);
        EXPECT_EQ(t.Read("logo.bin"), data) << "the input stays";
        // The same stream form as the frame chunks, so one decompressor serves both.
        ASSERT_EQ(DeflateCompressFile(t.File("logo.bin"), t.File("frame.qmz")), 0);
        EXPECT_EQ(UnpackDeflateWithCrc(t.Read("frame.qmz"), "frame.qmz"), data);
        // The checksum depends on the data alone, so it must agree even if the two compressed
        // streams differ.
        EXPECT_EQ(t.Read("logo.qzp").right(4), t.Read("frame.qmz").right(4));
    }
}

TEST(Qzip, NamesTheOutputAfterTheLastDotOfTheFileName) {
    struct Case {
        const char* input;
        const char* output;
    };
    // A dot in a folder name does not count, so "x.y/pic" gains an ending instead of being cut at
    // "x". "-dash.bin" must be taken as a file, not as an option.
    for (const Case c : {Case{"logo.bin", "logo.qzp"}, Case{"a.b.c", "a.b.qzp"},
                         Case{"noext", "noext.qzp"}, Case{"x.y/pic", "x.y/pic.qzp"},
                         Case{"x.y/pic.raw", "x.y/pic.qzp"}, Case{"-dash.bin", "-dash.qzp"}}) {
        SCOPED_TRACE(c.input);
        TempFolder t;
        QDir().mkpath(t.File("x.y"));
        t.Write(c.input, "abc");
        const QzipRun run = Qzip({c.input}, t.Path());
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.standardError);
        EXPECT_EQ(UnpackDeflateWithCrc(t.Read(c.output), c.output), "abc");
    }
}

TEST(Qzip, BadInputFailsWithAMessage) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* mentions;
    };
    // Exit code 2 stands for wrong usage, including an empty name, and 1 for a file that cannot be
    // processed.
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"a.bin", "b.bin"}, 2, "usage"},
        {{""}, 2, "usage"},
        {{"missing.bin"}, 1, "missing.bin"},
        {{"folder"}, 1, "not a regular file"},
        {{"already.qzp"}, 1, "own output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.arguments.join(u' ')));
        TempFolder t;
        QDir().mkpath(t.File("folder"));
        // Serves as a bystander in most rows. As the input, it would be its own output and be
        // overwritten.
        t.Write("already.qzp", "keep me");
        const QzipRun run = Qzip(c.arguments, t.Path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.standardError.contains(QLatin1String(c.mentions)))
            << qPrintable(run.standardError);
        EXPECT_EQ(t.Read("already.qzp"), "keep me");
        EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files), QStringList{"already.qzp"});
    }
    TempFolder t;
    // Requested help goes to standard output with code 0, whereas the usage text after wrong
    // arguments goes to standard error.
    const QzipRun help = Qzip({"--help"}, t.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.contains(QLatin1String("usage: qzip FILE")));
}

TEST(Qzip, AnOutputThatCannotBeWrittenFails) {
    TempFolder t;
    t.Write("pic.bin", "abc");
    QDir().mkpath(t.File("pic.qzp")); // a folder where the output should go
    const QzipRun run = Qzip({"pic.bin"}, t.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(QLatin1String("cannot write pic.qzp")))
        << qPrintable(run.standardError);
}

} // namespace
