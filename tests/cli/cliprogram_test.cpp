// clipvane-cli as a program, on sources that ffmpeg generates here.
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"
#include "engine/picture/picture.h"
#include "engine/picture/plainbmp.h"
#include "generatedsources.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDirIterator>
#include <QImageReader>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The path comes in as a macro from the build, so the tests start the binary of the same build as
// a separate process.
const QString kCli = QStringLiteral(CLI_PATH);

using CliRun = ProgramRun;

// The program can be replaced by a copy in a scratch folder, which the tests about files beside
// the program need; the others take the default.
CliRun RunCli(const QStringList& args, const QString& program = kCli) {
    return RunProgram(program, args);
}

class CliProgram : public GeneratedSourcesTest {
protected:
    // gtest constructs the fixture anew for each test, so outputs of one test cannot be seen by
    // another. The cases of a loop do share this folder.
    TempFolder out;
};

// The whole standard output is compared, so the order of keys, the spelling and the last newline
// are all part of the contract. The scale is in thousandths: large.mp4 is 400 x 300 and 400 * 800
// / 1000 = 320, 300 * 800 / 1000 = 240. The two sources of 96 x 64 stay at 1000.
TEST_F(CliProgram, ProbePrintsKeyValueLines) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"movie.m2v", "width: 96\nheight: 64\nframes: 10\nframe-duration-ms: 40\n"
                      "preview-scale: 1000\npreview-width: 96\npreview-height: 64\nstill: no\n"},
        {"large.mp4", "width: 400\nheight: 300\nframes: 5\nframe-duration-ms: 40\n"
                      "preview-scale: 800\npreview-width: 320\npreview-height: 240\nstill: no\n"},
        {"still.png", "width: 96\nheight: 64\nframes: 1\nframe-duration-ms: 40\n"
                      "preview-scale: 1000\npreview-width: 96\npreview-height: 64\nstill: yes\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli({"probe", Source(c.source)});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_EQ(r.out, QString::fromLatin1(c.expected)) << c.source;
        EXPECT_TRUE(r.err.isEmpty()) << qPrintable(r.err); // no progress line off a terminal
    }
}

// A command line that is wrong in itself ends with 2, a well-formed job that cannot be done ends
// with 1. The crop 0,0,97,64 counts as a usage error although it can be judged only once the
// preview size is known: it is one column wider than the 96 x 64 picture. 43x3 makes 129 modules,
// one more than the 128 that the message names, and ends with 1.
TEST_F(CliProgram, ExitCodesTellUsageErrorsFromFailedJobs) {
    const QString movie = Source("movie.mp4");
    const QString still = Source("still.bmp");
    const struct {
        QStringList args;
        int exitCode;
        const char* mentions;
    } cases[] = {
        {{"probe"}, 2, "usage"},
        {{"probe", movie, movie}, 2, "usage"},
        {{"probe", Source("nothing.mp4")}, 1, "does not exist"},
        {{"probe", Source("notes.mp4")}, 1, "unsupported source"},
        {{"probe", Source("folder.mp4")}, 1, "not a file"},
        {{"convert", movie}, 2, "OUTPUT"},
        {{"convert", movie, out.File("a.avi")}, 2, ".qmb"},
        {{"convert", movie, out.File("a.qmb"), "--modules", "8"}, 2, "--modules"},
        {{"convert", movie, out.File("a.qmb"), "--crop", "0,0,97,64"}, 2, "96 x 64"},
        {{"convert", Source("empty.mp4"), out.File("a.qmb")}, 1, "empty"},
        {{"convert", still, out.File("a.qmb")}, 1, "still picture"},
        {{"convert", movie, out.File("a.qib")}, 1, "is a movie"},
        {{"convert", movie, out.File("a.qma"), "--modules", "43x3"}, 1, "128"},
        {{"frobnicate"}, 2, "unknown command"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(c.args.join(' ')) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions)))
            << qPrintable(c.args.join(' ')) << ": " << qPrintable(r.err);
        // Several cases name a.qmb as their output, and a refused job must leave nothing under
        // that name. Checking after each case ties a stray file to the command that made it.
        EXPECT_TRUE(out.Read("a.qmb").isEmpty());
    }
}

TEST_F(CliProgram, ConvertWritesEachFormatWithItsThumbnail) {
    const struct {
        const char* source;
        const char* output;
        QStringList options;
        const char* magic; // checked when given
    } cases[] = {
        {"long.mp4", "m.qmb", {}, "QMB2"},
        {"long.mp4", "c.qmb", {"--qmc1"}, "QMC1"},
        {"long.mp4", "m.qma", {"--modules", "4x2", "--module-size", "8x8"}, nullptr},
        {"long.mp4", "m.qmd", {"--crop", "8,8,64,32", "--fps", "10"}, nullptr},
        {"still.jpg", "s.qia", {}, nullptr},
        {"still.png", "s.qib", {"--filter", "20"}, nullptr},
    };
    for (const auto& c : cases) {
        const QString output = out.File(c.output);
        // The options follow the two positional arguments here; the parser's own tests cover other
        // orders.
        const CliRun r = RunCli(QStringList{"convert", Source(c.source), output} + c.options);
        ASSERT_EQ(r.exitCode, 0) << c.output << ": " << qPrintable(r.err);
        const qint64 size = QFileInfo(output).size();
        EXPECT_GT(size, 0) << c.output;
        if (c.magic) {
            EXPECT_EQ(TempFolder::ReadFile(output).left(4), QByteArray(c.magic)) << c.output;
        }
        EXPECT_TRUE(r.out.startsWith(output + QStringLiteral(" ....")));
        // Integer division rounds down, so an output of 2047 bytes is reported as 1 KB. The
        // program has to round the same way for this text to be found.
        EXPECT_TRUE(r.out.contains(QStringLiteral(" %1 KB\n").arg(size / 1024)));
        // Every output gets a thumbnail: the 30th preview frame, a still's only frame.
        const QString thumbnail = output.chopped(4) + QStringLiteral(".bmp");
        EXPECT_TRUE(r.out.contains(QStringLiteral("thumbnail: ") + thumbnail)) << qPrintable(r.out);
        // The size is that of the whole preview even for m.qmd, which is cropped to 64 x 32: the
        // crop applies to the board output and not to the thumbnail.
        EXPECT_EQ(QImageReader(thumbnail).size(), QSize(96, 64)) << c.output;
    }
}

// A console run works in a temporary folder of its own: the clip folder beside the program,
// which a running converter window may be previewing, is left alone.
TEST_F(CliProgram, LeavesTheProgramFoldersClipFolderAlone) {
    TempFolder program;
    const QString copy = program.File("clipvane-cli");
    ASSERT_TRUE(QFile::copy(kCli, copy));
    QDir(program.Path()).mkpath("clip/temp");
    program.Write("clip/img_0001.png", "the window's first frame");
    program.Write("clip/img_0002.png", "the window's second frame");
    program.Write("clip/temp/work.bin", "a writer's work file");
    program.Write("log.txt", "the window's probe report");
    const auto listing = [&program] {
        QStringList entries;
        QDirIterator it(program.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries << path + u' ' + QString::fromLatin1(TempFolder::ReadFile(path).toHex());
        }
        entries.sort();
        return entries;
    };
    const QStringList before = listing();

    EXPECT_EQ(RunCli({"probe", Source("movie.mp4")}, copy).exitCode, 0);
    RunCli({"convert", Source("movie.mp4"), out.File("a.qmd")}, copy);
    RunCli({"probe", Source("notes.mp4")}, copy);
    EXPECT_EQ(listing(), before);
}

// A .qmb job reads the source itself: ffmpeg writes it no preview frame but the thumbnail
// (frame 30, or the last of a shorter movie), which is the preview frame a full load gives; so
// does a .qma/.qmd board made from the source's frames.
// A spy ffmpeg beside a copy of the program counts the pictures in the run's work folder
// after every ffmpeg run.
TEST_F(CliProgram, QmbJobExtractsOnlyItsThumbnailFrame) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    TempFolder program;
    const QString copy = program.File("clipvane-cli");
    ASSERT_TRUE(QFile::copy(kCli, copy));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NALSPAN_PATH), program.File("nalspan")));
    const QString spyLog = program.File("frames.log");
    program.Write("ffmpeg", QStringLiteral("#!/bin/sh\n'%1' \"$@\"\nrc=$?\n"
                                           "find \"$TMPDIR\" -name '*.png' | wc -l >> '%2'\n"
                                           "exit $rc\n")
                                .arg(ffmpeg, spyLog)
                                .toUtf8());
    QFile(program.File("ffmpeg"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), program.File("tmp"));
    QDir(program.Path()).mkdir("tmp");

    const struct {
        const char* source;
        int frames; // in the source
        const char* output;
        int mostWritten; // pictures in the work folder after any ffmpeg run
        int thumbnailFrame;
        const char* modules = "8x4";
        int width = 96, height = 64; // of the source
    } cases[] = {
        {"long.mp4", 35, "long.qmb", 1, 30},
        {"movie.mp4", 10, "short.qmb", 1, 10},
        {"long.mp4", 35, "long.qma", 35, 30}, // a frame writer reads every preview frame
        // A board larger than any preview reads the source's frames itself...
        {"large.mp4", 5, "big.qmd", 1, 5, "32x16", 400, 300},
        // ...unless the source is no larger than its preview frames, which are then read (beside
        // the thumbnail frame that told so).
        {"long.mp4", 35, "big.qmd", 36, 30, "32x16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        QFile::remove(spyLog);
        const QString output = out.File(c.output);
        const ProgramRun r = RunProgram(
            copy, {"convert", Source(c.source), output, "--modules", c.modules}, environment);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        int mostWritten = 0;
        for (const QByteArray& line : TempFolder::ReadFile(spyLog).split('\n')) {
            mostWritten = std::max(mostWritten, line.trimmed().toInt());
        }
        EXPECT_EQ(mostWritten, c.mostWritten);

        TempFolder frames;
        const PreviewSize preview = PreviewSizeOf(c.width, c.height);
        QProcess bare;
        bare.setWorkingDirectory(frames.Path());
        bare.start(ffmpeg, ExtractPreviewArguments(Source(c.source), frames.Path(), preview.width,
                                                   preview.height));
        ASSERT_TRUE(bare.waitForFinished(60000) && bare.exitCode() == 0);
        ASSERT_TRUE(QFileInfo::exists(PreviewFramePath(frames.Path(), c.frames)));
        const QByteArray expected =
            PlainBmpBytes(Picture::Load(PreviewFramePath(frames.Path(), c.thumbnailFrame)).Image());
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(TempFolder::ReadFile(output.chopped(4) + QStringLiteral(".bmp")), expected);
    }
}

// A .qmb job and a board made from the source's frames start before their thumbnail frame is
// decoded; what only that decode finds (a still picture, a source that holds no frame it can
// decode) refuses the job as before: nothing is written and the earlier board file and
// thumbnail stay byte for byte.
TEST_F(CliProgram, WhatOnlyTheThumbnailDecodeFindsRefusesTheJobAndLeavesTheEarlierFiles) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    TempFolder sources;
    const auto make = [&](const QString& name, const QStringList& args) {
        QProcess p;
        p.start(ffmpeg, QStringList{"-v", "error", "-y", "-f", "lavfi"} + args +
                            QStringList{"-pix_fmt", "yuv420p", sources.File(name)});
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    ASSERT_TRUE(make("large.png", {"-i", "testsrc=size=640x480", "-frames:v", "1"}));
    ASSERT_TRUE(make("one frame.mp4", {"-i", "testsrc=size=640x480:rate=25", "-frames:v", "1"}));
    // Its header and index whole, its pictures cut off: ffprobe describes it, nothing decodes.
    ASSERT_TRUE(make("whole.mp4",
                     {"-i", "testsrc=size=640x480:rate=25:duration=1", "-movflags", "+faststart"}));
    const QByteArray whole = TempFolder::ReadFile(sources.File("whole.mp4"));
    const qsizetype pictures = whole.indexOf("mdat");
    ASSERT_GT(pictures, 0);
    sources.Write("cut.mp4", whole.left(pictures + 12));

    const struct {
        const char* source;
        const char* output;
        const char* modules;
        const char* says;
    } cases[] = {
        {"large.png", "a.qmb", "8x4", "is a still picture"},
        {"large.png", "a.qmd", "32x16", "is a still picture"},
        {"one frame.mp4", "a.qmb", "8x4", "is a still picture"},
        {"one frame.mp4", "a.qmd", "32x16", "is a still picture"},
        {"cut.mp4", "a.qmb", "8x4", "wrote no preview frames"},
        {"cut.mp4", "a.qmd", "32x16", "wrote no preview frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " to " << c.output);
        TempFolder folder;
        const QString output = folder.File(c.output);
        folder.Write(c.output, "the earlier board file");
        const QByteArray thumbnail = PlainBmpBytes(QImage(8, 4, QImage::Format_RGB32));
        folder.Write("a.bmp", thumbnail);
        const CliRun r =
            RunCli({"convert", sources.File(c.source), output, "--modules", c.modules});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
        EXPECT_EQ(folder.Read(c.output), "the earlier board file");
        EXPECT_EQ(folder.Read("a.bmp"), thumbnail);
        EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"a.bmp", QString::fromLatin1(c.output)}));
    }
}

} // namespace
