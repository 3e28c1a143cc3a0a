// clipvane-cli at the edges: output paths that must not be written, the causes of failures,
// thumbnails of short sources, decode's own earlier pictures, usage texts and the JSON forms.
#include "generatedsources.h"
#include "programrun.h"
#include "tempfolder.h"

#include "qmbreadonlyfolder.h"

#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sys/mount.h>
#include <sys/stat.h>
#include <zlib.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// CLI_PATH must be defined by the build as a string literal, because QStringLiteral joins a prefix
// to it while compiling.
const QString kCli = QStringLiteral(CLI_PATH);

ProgramRun Cli(const QStringList& args) {
    return RunProgram(kCli, args);
}

// GoogleTest builds a new fixture object for each test, so every test has its own out and may
// reuse file names.
class CliEdges : public GeneratedSourcesTest {
protected:
    TempFolder out;
};

// Marks the test as failed when the text is not exactly one JSON object, yet still returns. A
// broken text gives an empty object, whose values read as undefined. Callers therefore pass -1 as
// the default to toInt, so that a missing number cannot pass for a real 0.
QJsonObject ParsedObject(const QString& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << qPrintable(line);
    EXPECT_TRUE(document.isObject()) << qPrintable(line);
    return document.object();
}

// The rows share one folder and run in order, and the state left behind is checked after the loop.
// The order matters for the long name: the second row has to find the file that the first one
// wrote.
TEST_F(CliEdges, BadOutputPathsAreRefusedBeforeAnyWorkAndDestroyNothing) {
    // A movie under a board file's name, so that it can be its own output.
    const QString source = out.File("m.qmb");
    ASSERT_TRUE(QFile::copy(Source("movie.mp4"), source));
    const QByteArray sourceBytes = out.Read("m.qmb");
    QDir(out.Path()).mkpath("locked");
    out.Write("locked/out.qmb", "an earlier output");
    // Both links carry a board's extension, so a check of the given name alone would let them
    // through; the refusal has to look at what they lead to.
    ASSERT_TRUE(QFile::link("/dev/null", out.File("device.qmb")));
    ASSERT_TRUE(QFile::link(source, out.File("to-source.qmb")));
    // Opening a FIFO for writing normally blocks until a reader comes, so a program that opened it
    // first and checked later would hang here instead of reporting.
    ASSERT_EQ(mkfifo(QFile::encodeName(out.File("fifo.qmb")).constData(), 0600), 0);
    out.Write("real.qmb", "an earlier output");
    ASSERT_TRUE(QFile::link(out.File("real.qmb"), out.File("to-real.qmb")));
    // File names are usually limited to 255 bytes. This one fits, but leaves only five bytes for
    // whatever a temporary name would add, so a temporary file named after the output with a
    // longer suffix would fail to be created.
    const QString longName = QString(246, u'n') + QStringLiteral(".qmb"); // 250 characters

    const struct {
        const char* what;
        QString output;
        int exitCode;
        const char* says; // a pattern of the error output
    } cases[] = {
        {"link to a device", out.File("device.qmb"), 1, "it is a device"},
        {"link to the source", out.File("to-source.qmb"), 1, "it is the source itself"},
        {"the source itself", source, 1, "it is the source itself"},
        {"FIFO", out.File("fifo.qmb"), 1, "it is a FIFO"},
        {"long name, first write", out.File(longName), 0, ""},
        {"long name, second write", out.File(longName), 0, ""},
        {"link to a regular file", out.File("to-real.qmb"), 0, ""},
        // By the folder's permissions, or as root by its immutable flag.
        {"read-only folder", out.File("locked/out.qmb"), 1,
         "cannot create .*: (Permission denied|Operation not permitted)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held in a pointer because only one row needs the guard, and declared outside the if so
        // that it is still there when the command runs.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (QByteArray(c.what) == "read-only folder") {
            readOnly = std::make_unique<ReadOnlyFolder>(out.File("locked"));
            if (!readOnly->Enforced()) {
                continue; // nothing makes a folder read-only here
            }
        }
        const ProgramRun r = Cli({"convert", source, c.output});
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QRegularExpression(QLatin1String(c.says)))) << qPrintable(r.err);
        if (c.exitCode == 0) {
            EXPECT_EQ(TempFolder::ReadFile(c.output).left(4), "QMB2");
        }
    }
    // Compared byte for byte: a program that opened its output before noticing that it is the
    // source would have emptied the movie.
    EXPECT_EQ(out.Read("m.qmb"), sourceBytes);
    // A program that renames a finished file over the place the link leads to could, when run as
    // root, turn the device into a regular file. Its type is checked for that reason, and not just
    // its presence.
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    EXPECT_EQ(TempFolder::ReadFile("/dev/null"), QByteArray());
    EXPECT_EQ(out.Read("locked/out.qmb"), "an earlier output");
    // Writing goes through the link: the link itself stays, and the file it leads to holds the new
    // board. Replacing the link by a regular file would leave the old text in real.qmb.
    EXPECT_TRUE(QFileInfo(out.File("to-real.qmb")).isSymLink());
    EXPECT_EQ(out.Read("real.qmb").left(4), "QMB2");
    // A regular file put in the FIFO's place would still exist under the same name, so the type
    // bits are looked at. lstat reports the entry itself without following a link.
    struct stat fifo {};
    ASSERT_EQ(lstat(QFile::encodeName(out.File("fifo.qmb")).constData(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    // No temporary file was left anywhere.
    EXPECT_TRUE(QDir(out.Path()).entryList({".cv*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The output's folder is tried before the source is read: a source that cannot be loaded is
// not what the refusal names.
TEST_F(CliEdges, AnOutputFolderThatTakesNoNewFileIsRefusedBeforeTheSourceIsRead) {
    QDir(out.Path()).mkpath("locked");
    const struct {
        const char* folder;
        const char* cause;
    } cases[] = {
        {"missing", "No such file or directory"},
        // By the folder's permissions, or as root by its immutable flag.
        {"locked", "(Permission denied|Operation not permitted)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (QByteArray(c.folder) == "locked") {
            readOnly = std::make_unique<ReadOnlyFolder>(out.File("locked"));
            if (!readOnly->Enforced()) {
                continue; // nothing makes a folder read-only here
            }
        }
        const QString output = out.File(QLatin1String(c.folder) + "/out.qmd");
        const ProgramRun r = Cli({"convert", Source("notes.mp4"), output});
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        // The message is matched from its first to its last character, so an extra line about the
        // unreadable source would fail the test. The paths are escaped because a dot in them would
        // match any character, while the cause stays a pattern with its alternatives. The arg()
        // with several arguments fills all places in one pass, so a %1 inside a path would be left
        // alone.
        const QString expected =
            QStringLiteral("clipvane-cli: convert: cannot create %1: the folder %2 takes no new "
                           "file: %3\n")
                .arg(QRegularExpression::escape(output),
                     QRegularExpression::escape(out.File(QLatin1String(c.folder))),
                     QLatin1String(c.cause));
        EXPECT_TRUE(QRegularExpression("^" + expected + "$").match(r.err).hasMatch())
            << qPrintable(r.err);
    }
    // A file made to try the folder must not stay behind, hidden or not. NoDotAndDotDot is needed
    // because the entries . and .. would otherwise count and no folder would be empty.
    EXPECT_TRUE(
        QDir(out.File("locked")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A PNG header of 20000 x 20000 pixels with a token of data: enough for every reader to know
// the size.
QByteArray HugePngHeader() {
    // A PNG chunk is the length of the data, a type of four letters, the data and a CRC-32, with
    // both numbers big-endian. The length counts the data alone but the CRC covers type and data,
    // hence the joined copy in typed.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray c;
        const auto be32 = [&c](quint32 v) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                c.append(char(v >> shift));
            }
        };
        be32(quint32(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        c += typed;
        be32(quint32(
            crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
        return c;
    };
    QByteArray ihdr;
    // Width, then height. 20000 is 0x4e20, so each goes out as the bytes 00 00 4e 20.
    for (quint32 v : {20000u, 20000u}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            ihdr.append(char(v >> shift));
        }
    }
    ihdr += QByteArray::fromHex("0100000000"); // 1-bit grey
    // Four rows out of the 20000. A row is one filter byte and 20000 / 8 = 2500 bytes of pixels,
    // so this is 4 * 2501 = 10004 bytes before packing.
    const QByteArray rows(4 * (1 + 20000 / 8), '\0');
    // compressBound gives the worst case, so compress cannot run out of room. packedSize goes in
    // as the capacity and comes back as the length used, to which the buffer is then cut; without
    // the cut the IDAT chunk would carry unused bytes.
    QByteArray packed(int(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()));
    packed.resize(int(packedSize));
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", ihdr) + chunk("IDAT", packed) +
           chunk("IEND", {});
}

// A small tmpfs filled to the last byte, where mounting is allowed; empty otherwise.
class FullDisk {
public:
    // Mounts over the folder that dir_ has made. Where mounting is refused the folder stays an
    // ordinary one with free space, so callers must ask Mounted() before they count on a full
    // disk.
    FullDisk() {
        const QByteArray path = QFile::encodeName(dir_.path());
        if (mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0) {
            return;
        }
        mounted_ = true;
        QFile filler(dir_.path() + QStringLiteral("/filler"));
        // Unbuffered, so that each write reaches the file system at once and running out of space
        // shows in its result. With a buffer, write() could accept bytes that never fit.
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(4096, 'f');
        // 64k holds at most sixteen blocks of 4096 bytes; the loop ends with the first write that
        // takes nothing or fails.
        while (filler.write(block) > 0) {
        }
    }
    ~FullDisk() {
        // The mount has to go before dir_ removes the folder, since a mount point cannot be
        // removed. Members are destroyed after this body, which gives the right order.
        if (mounted_) {
            umount(QFile::encodeName(dir_.path()).constData());
        }
    }
    bool Mounted() const { return mounted_; }
    QString File(const char* name) const { return dir_.path() + u'/' + QLatin1String(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

TEST_F(CliEdges, FailuresNameTheirCause) {
    const QString hugePng = out.Write("huge.png", HugePngHeader());
    FullDisk full;
    // The board row is chosen to pass one limit and break the other. 1024 modules of 16 pixels
    // make 16384 pixels a side, which is allowed, but also 1024 x 1024 = 1048576 blocks of 16 x 16
    // pixels, more than 1032192. Its source holds no picture, as the last row shows, so the
    // board's size has to be judged before the source's content.
    const struct {
        const char* what;
        QStringList args;
        const char* says;
        const char* never; // ffprobe's own words, which belong in the log
    } cases[] = {
        {"full disk",
         {"convert", Source("movie.mp4"), full.File("out.qmb")},
         "No space left on device",
         "Unknown error"},
        {"long name",
         {"convert", Source("movie.mp4"), out.File(QString(300, u'n') + ".qmb")},
         "File name too long",
         "Unknown error"},
        {"board larger than the H.264 encoder takes",
         {"convert", Source("notes.mp4"), out.File("big.qmb"), "--modules", "1024x1024",
          "--module-size", "16x16"},
         "a .qmb board of 16384 x 16384 pixels is larger than its H.264 encoder takes: at most "
         "16384 x 16384 pixels and 1032192 blocks",
         "Conversion failed!"},
        {"huge picture",
         {"probe", hugePng},
         "20000 x 20000 pixels, more than ffmpeg decodes",
         "Stream #0"},
        {"sound alone", {"probe", Source("sound.m4a")}, "holds sound but no picture", "vendor_id"},
        {"no picture",
         {"probe", Source("notes.mp4")},
         "holds no picture that ffmpeg can decode",
         "Invalid data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (QByteArray(c.what) == "full disk" && !full.Mounted()) {
            // Not GTEST_SKIP, which would leave the whole test and drop the rows that need no
            // mount.
            std::printf("full disk: skipped, a tmpfs cannot be mounted here\n");
            continue;
        }
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
        EXPECT_FALSE(r.err.contains(QLatin1String(c.never))) << qPrintable(r.err);
    }
}

// Checks that a thumbnail is announced, is a BMP and measures 96 x 64. Which frame it shows is not
// compared.
TEST_F(CliEdges, ShortGifsAndStillsGetAThumbnailFromTheirLastFrame) {
    const struct {
        const char* source;
        const char* output;
    } cases[] = {{"frames1.gif", "one.qia"},
                 {"frames10.gif", "ten.qmb"},
                 {"frames29.gif", "twenty-nine.qma"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString output = out.File(c.output);
        const ProgramRun r = Cli({"convert", Source(c.source), output});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        // Cuts the dot and three letters that each output here ends with: ten.qmb gives ten.bmp.
        const QString thumbnail = output.chopped(4) + QStringLiteral(".bmp");
        EXPECT_TRUE(r.out.contains(QStringLiteral("thumbnail: ") + thumbnail)) << qPrintable(r.out);
        QImageReader reader(thumbnail);
        EXPECT_EQ(reader.format(), "bmp");
        EXPECT_EQ(reader.size(), QSize(96, 64));
    }
    // Where none can be written, the line says why.
    ASSERT_TRUE(QDir(out.Path()).mkdir("blocked.bmp"));
    const ProgramRun r = Cli({"convert", Source("frames10.gif"), out.File("blocked.qmb")});
    // The folder in the way costs only the thumbnail. The conversion still counts as done, and the
    // reason stands on standard output among the results.
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("no thumbnail: cannot write %1: it is a folder")
                                   .arg(out.File("blocked.bmp"))))
        << qPrintable(r.out);
}

// A picture of the operator's beside the output that happens to have the thumbnail's name.
TEST_F(CliEdges, AnUnrelatedBmpBesideTheOutputIsKeptAndNoThumbnailWritesNone) {
    // A valid BMP, but of 640 x 480 pixels where the thumbnails above have 96 x 64. Being readable
    // as a BMP must therefore not be enough for a file to be overwritten.
    QImage menu(640, 480, QImage::Format_RGB32);
    menu.fill(Qt::darkMagenta);
    ASSERT_TRUE(menu.save(out.File("menu.bmp"), "BMP"));
    const QByteArray earlier = out.Read("menu.bmp");
    const ProgramRun kept = Cli({"convert", Source("long.mp4"), out.File("menu.qma")});
    ASSERT_EQ(kept.exitCode, 0) << qPrintable(kept.err);
    EXPECT_TRUE(kept.out.contains("no thumbnail: " + out.File("menu.bmp") +
                                  " exists and is not a thumbnail\n"))
        << qPrintable(kept.out);
    EXPECT_EQ(out.Read("menu.bmp"), earlier);

    const ProgramRun skipped =
        Cli({"convert", Source("long.mp4"), out.File("plain.qma"), "--no-thumbnail", "--json"});
    ASSERT_EQ(skipped.exitCode, 0) << qPrintable(skipped.err);
    const QJsonObject result = ParsedObject(skipped.out.trimmed());
    // The key has to be present with the value null: for a missing key value() gives undefined,
    // which is not equal to null.
    EXPECT_EQ(result.value("thumbnail"), QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(QFileInfo::exists(out.File("plain.bmp")));
}

TEST_F(CliEdges, APreviewCropOfOnePixelConverts) {
    // The top left pixel, then 95,63, which is the last pixel of a preview of 96 x 64. Both passes
    // write the same output, so the second one also replaces a board.
    for (const char* crop : {"0,0,1,1", "95,63,1,1"}) {
        const QString output = out.File("tiny.qmb");
        const ProgramRun r = Cli({"convert", Source("movie.mp4"), output, "--crop", crop});
        EXPECT_EQ(r.exitCode, 0) << crop << ": " << qPrintable(r.err);
        EXPECT_EQ(out.Read("tiny.qmb").left(4), "QMB2") << crop;
    }
}

TEST_F(CliEdges, DecodeRemovesItsOwnEarlierPicturesAndNothingElse) {
    // Three GIF frames at 25 fps are four board frames at 30 fps.
    const QString board = out.File("four.qma");
    ASSERT_EQ(Cli({"convert", Source("frames3.gif"), board}).exitCode, 0);
    TempFolder folder;
    // Writes frame_0001.png to frame_0087.png. The run below makes only four pictures, so numbers
    // 5 to 87 disappear only if decode removes them; overwriting would not be enough.
    for (int n = 1; n <= 87; ++n) {
        folder.Write(QStringLiteral("frame_%1.png").arg(n, 4, 10, QChar(u'0')), "old frame");
    }
    // Near misses of decode's own names: a number of two digits, another extension, a prefix, a
    // suffix. A loose pattern would delete one of them.
    const QStringList others{"picture.png.keep", "frame_12.png", "frame_0001.jpg", "notes.txt",
                             "my_frame_0001.png"};
    for (const QString& name : others) {
        folder.Write(name, "the operator's");
    }
    // This name is absent from the expected list, so decode has to remove the earlier still even
    // when it now writes numbered frames.
    folder.Write("picture.png", "an earlier still");
    QDir(folder.Path()).mkpath("frame_0099.png"); // a folder is not a picture of ours

    const ProgramRun r = Cli({"decode", board, folder.Path()});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("wrote 4 pictures")) << qPrintable(r.out);
    QStringList expected =
        others + QStringList{"frame_0001.png", "frame_0002.png", "frame_0003.png", "frame_0004.png",
                             "frame_0099.png"};
    // entryList sorts by name and, without DirsFirst, leaves the folder among the files, so a
    // plain sort gives the same order.
    expected.sort();
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    for (const QString& name : others) {
        EXPECT_EQ(folder.Read(name), "the operator's") << qPrintable(name);
    }
    // The old file of this name held plain text, so a PNG here shows that it was really written
    // anew.
    EXPECT_EQ(QImageReader(folder.File("frame_0003.png")).format(), "png");
}

TEST_F(CliEdges, UsageMessagesStateTheRangeOrTheArguments) {
    // The test makes none of the files named here, so the answer has to come from the arguments
    // before anything is opened.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"decode", "a.qma", "out", "--scale", "0"}, "from 1 to 64"},
        {{"decode", "a.qma", "out", "--scale", "65"}, "from 1 to 64"},
        {{"decode", "a.qma"}, "decode takes one FILE and one OUTDIR"},
        {{"convert", "a.mp4", "b.qmb", "c.qmb"}, "convert takes one SOURCE and one OUTPUT, got 3"},
        {{"probe"}, "probe takes one SOURCE"},
        {{"probe", "a.mp4", "b.mp4"}, "probe takes one SOURCE"},
        {{"info"}, "info takes one FILE or more"},
        {{"info", "a.qmb", "--brief"}, "unknown option --brief"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = Cli(c.args);
        // A wrong command line gives 2, whereas work that fails gives 1 in the tests above.
        EXPECT_EQ(r.exitCode, 2) << qPrintable(c.args.join(u' '));
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << qPrintable(r.err);
    }
    const ProgramRun help = Cli({"--help"});
    for (const char* documented :
         {"probe SOURCE [--json]", "info FILE... [--json]", "[--json]", "1-64", "fps 1-120"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(documented))) << documented;
    }
}

TEST_F(CliEdges, JsonFormsReadBackAsOneObjectPerFile) {
    // Here --json stands before the source and in the convert call below after both paths; either
    // place has to work.
    const ProgramRun probe = Cli({"probe", "--json", Source("large.mp4")});
    ASSERT_EQ(probe.exitCode, 0) << qPrintable(probe.err);
    const QJsonObject p = ParsedObject(probe.out.trimmed());
    EXPECT_EQ(p.value("width").toInt(-1), 400);
    EXPECT_EQ(p.value("height").toInt(-1), 300);
    EXPECT_EQ(p.value("frames").toInt(-1), 5);
    EXPECT_EQ(p.value("preview-scale").toInt(-1), 800);
    EXPECT_EQ(p.value("still"), QJsonValue(false));
    EXPECT_TRUE(p.value("notes").isArray());

    const QString output = out.File("long.qmb");
    const ProgramRun convert = Cli({"convert", Source("long.mp4"), output, "--json"});
    ASSERT_EQ(convert.exitCode, 0) << qPrintable(convert.err);
    const QJsonObject c = ParsedObject(convert.out.trimmed());
    EXPECT_EQ(c.value("output").toString(), output);
    EXPECT_EQ(c.value("size-bytes").toInteger(-1), QFileInfo(output).size());
    // Whole kilobytes of 1024 bytes, rounded down: 2047 bytes count as 1.
    EXPECT_EQ(c.value("size-kb").toInteger(-1), QFileInfo(output).size() / 1024);
    EXPECT_EQ(c.value("thumbnail").toString(), out.File("long.bmp"));
    EXPECT_TRUE(c.value("frames").isDouble());
    EXPECT_GT(c.value("frames").toInt(), 0);
    EXPECT_EQ(c.value("fps").toDouble(), 30.0);

    // Begins with the magic of a real board, so it has to be rejected for what follows.
    const QString broken = out.Write("broken.qmb", "QMB2 but nothing else");
    // One bad file sets the exit code to 1 but does not stop the command: each file still gets its
    // line, in the order of the arguments.
    const ProgramRun info = Cli({"info", "--json", output, broken});
    EXPECT_EQ(info.exitCode, 1);
    const QStringList lines = info.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << qPrintable(info.out);
    const QJsonObject sound = ParsedObject(lines[0]);
    EXPECT_EQ(sound.value("file").toString(), output);
    EXPECT_EQ(sound.value("magic").toString(), "QMB2");
    EXPECT_EQ(sound.value("imageWidth").toInt(-1), 128);
    // Ties the two commands together: the count that convert reported must be the one info reads
    // from the file.
    EXPECT_EQ(sound.value("frameTotal").toInt(-1), c.value("frames").toInt());
    EXPECT_EQ(sound.value("problems").toArray(), QJsonArray());
    EXPECT_TRUE(sound.value("notes").isArray());
    EXPECT_EQ(sound.value("ok"), QJsonValue(true));
    const QJsonObject bad = ParsedObject(lines[1]);
    EXPECT_EQ(bad.value("ok"), QJsonValue(false));
    EXPECT_FALSE(bad.value("problems").toArray().isEmpty());
}

// With --json a failure is the command's one output line, an object with the message and the
// exit code (and the usage line after a wrong command line), and nothing goes to standard error.
TEST_F(CliEdges, JsonFailuresAreOneObjectWithTheErrorAndTheExitCode) {
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
        const char* usage; // the usage line's start, or nullptr for none
    } cases[] = {
        {{"probe", "--json", out.File("missing.mp4")}, 1, "does not exist", nullptr},
        {{"probe", "--json"}, 2, "probe takes one SOURCE", "usage: clipvane-cli probe "},
        {{"convert", Source("notes.mp4"), out.File("n.qmd"), "--json"}, 1, "notes.mp4", nullptr},
        {{"convert", Source("movie.mp4"), out.File("m.qmd"), "--fps", "500", "--json"},
         2,
         "--fps",
         "usage: clipvane-cli convert "},
        {{"info", "--json", "--decode", "--bogus"}, 2, "--bogus", "usage: clipvane-cli info "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const ProgramRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, QString());
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << qPrintable(r.out);
        const QJsonObject failure = ParsedObject(lines[0]);
        EXPECT_TRUE(failure.value("error").toString().contains(QLatin1String(c.says)))
            << qPrintable(lines[0]);
        // The object repeats the process's exit code, so a reader of the output alone can tell a
        // failed job, 1, from a wrong command line, 2.
        EXPECT_EQ(failure.value("exit").toInt(-1), c.exitCode);
        if (c.usage != nullptr) {
            EXPECT_TRUE(failure.value("usage").toString().startsWith(QLatin1String(c.usage)))
                << qPrintable(lines[0]);
        } else {
            EXPECT_FALSE(failure.contains("usage"));
        }
    }
    // Without --json, or with it after "--" or for a command without it, the text form stays.
    for (const QStringList& args :
         {QStringList{"probe", out.File("missing.mp4")}, QStringList{"probe", "--", "--json"},
          QStringList{"decode", "--json"}}) {
        SCOPED_TRACE(qPrintable(args.join(u' ')));
        const ProgramRun r = Cli(args);
        // Only a failure is asked for, because the rows mix a missing source with a wrong command
        // line, which have different codes.
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.out, QString());
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("clipvane-cli: "))) << qPrintable(r.err);
    }
}

// The effective rate read back from the written file's header, rounded to three decimals.
TEST_F(CliEdges, JsonRatesAreRoundedToThreeDecimals) {
    // The header stores a whole number, so the rate read back differs from the one asked for. At 7
    // fps 1800 / 7 = 257.14 is stored as 257, and 1800 / 257 gives 7.004. At 24 fps 1000 / 24 =
    // 41.67 becomes 41 and not 42, so the interval is cut rather than rounded.
    const struct {
        const char* output;
        const char* fps;
        double rate; // of the header: 1800 / framePeriod for .qmb, 1000 / interval for the rest
    } cases[] = {
        {"r.qmb", "30", 30.0},   // framePeriod 60
        {"r7.qmb", "7", 7.004},  // framePeriod 257: 7.00389...
        {"r.qma", "30", 30.303}, // 33 ms: 30.30303...
        {"r.qmd", "24", 24.39},  // 41 ms: 24.3902...
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ProgramRun r =
            Cli({"convert", Source("long.mp4"), out.File(c.output), "--fps", c.fps, "--json"});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        // The printed digits are checked as well as the parsed value, because 7.0040000000000001
        // would parse to the same double as 7.004. The comma closes the number, so a longer
        // fraction cannot match.
        EXPECT_TRUE(r.out.contains(QStringLiteral("\"fps\":%1,").arg(c.rate))) << qPrintable(r.out);
        EXPECT_EQ(ParsedObject(r.out.trimmed()).value("fps").toDouble(), c.rate);
    }
}

} // namespace
