/*
 * Runs conversions with tiny writers in place of the real encoders, to check the work around a
 * writer: refusing a bad source or board before it is called, checking and measuring its output,
 * and putting a BMP thumbnail beside that output. The fixture supplies a temporary folder, a
 * source and a preview clip folder; a test changes the parameters or media facts and then calls
 * Run, which passes them to RunConversion. Two globals carry a byte count into one writer and a
 * call count out of another, so they are set before each run that relies on them. The remaining
 * tests cover the format table, the thumbnail path and the check that recognises a thumbnail.
 */
#include "engine/base/filehelpers.h"
#include "engine/board/formattable.h"
#include "engine/job/conversionjob.h"
#include "engine/job/formatwriters.h"
#include "engine/media/sourceload.h"
#include "engine/picture/plainbmp.h"
#include "engine/picture/thumbnailbmp.h"

#include "tempfolder.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A BMP file of the given size: 24 bits per pixel, or 32 when `alpha` is set.
QByteArray Bmp(int width, int height, bool alpha = false) {
    const int bits = alpha ? 32 : 24;
    // BMP rows are padded to a multiple of four bytes: at 24 bits, 321 pixels need 963 bytes and
    // take 964, and a single pixel takes 4.
    const int row = (width * bits / 8 + 3) / 4 * 4;
    // Appends the low byte first, as BMP requires: 54 in four bytes becomes 36 00 00 00 in hex.
    const auto le = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.append(char((value >> (8 * i)) & 0xff));
        }
    };
    QByteArray bmp("BM");
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte picture header.
    le(bmp, 54 + row * height, 4);
    le(bmp, 0, 4);
    le(bmp, 54, 4);
    le(bmp, 40, 4);
    // Width lands at bytes 18 to 21 and height at 22 to 25. The thumbnail test patches these
    // offsets, so the order of the fields here must stay.
    le(bmp, width, 4);
    le(bmp, height, 4);
    le(bmp, 1, 2);
    le(bmp, bits, 2);
    le(bmp, 0, 4);
    le(bmp, row * height, 4);
    le(bmp, 2835, 4);
    le(bmp, 2835, 4);
    le(bmp, 0, 8);
    return bmp + QByteArray(row * height, '\x40');
}

ConvertParams Job(BoardFormat format) {
    ConvertParams p;
    p.format = format;
    return p;
}

TEST(FormatTable, PicksTheFormatFromStillOrMovieAndTheFormatField) {
    const struct {
        ConvertParams params;
        const char* extension;
        const char* title;
        const char* filter;
    } cases[] = {
        {Job(BoardFormat::Qib), ".qib", "QIB Save", "QIB Files(*.qib)|*.qib||"},
        {Job(BoardFormat::Qia), ".qia", "QIA Save", "QIA Files(*.qia)|*.qia||"},
        {Job(BoardFormat::Qma), ".qma", "QMA Save", "QMA Files(*.qma)|*.qma||"},
        {Job(BoardFormat::Qmd), ".qmd", "QMD Save", "QMD Files(*.qmd)|*.qmd||"},
        {Job(BoardFormat::Qmb2), ".qmb", "QMB Save", "QMB Files(*.qmb)|*.qmb||"},
        {Job(BoardFormat::Qmc1), ".qmb", "QMB Save", "QMB Files(*.qmb)|*.qmb||"},
    };
    // Two formats share .qmb with the same title and filter, so the extension alone does not tell
    // which format a file has.
    for (const auto& c : cases) {
        const BoardFormatInfo& f = FormatFor(c.params);
        EXPECT_STREQ(f.extension, c.extension) << c.extension;
        EXPECT_STREQ(f.saveTitle, c.title) << c.extension;
        EXPECT_STREQ(f.saveFilter, c.filter) << c.extension;
        ASSERT_NE(WriterOf(f.format), nullptr) << c.extension;
    }
}

// A new fixture object is made for each test, so changes to the parameters or media do not carry
// over to the next. Within one test they last from case to case, which is why the loops set each
// field they vary.
class ConversionJob : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(folder.Path()).mkpath("clip");
        paths.clipFolder = folder.File("clip/");
        // The source only has to exist and hold at least one byte, because the writers used here
        // do not read it.
        params.sourcePath = folder.Write("movie.mp4", "not really a movie");
        params.outputPath = folder.File("out.qmb");
        media.previewWidth = 320;
        media.previewHeight = 240;
        params.crop = {0, 0, 320, 240};
    }

    // The context is built at the call, so media and paths must be set before it. This form leaves
    // the thumbnail choice at its default, which is to write one.
    ConversionResult Run(WriterFunction writer) {
        const WriterContext context{media, paths, progress, 0};
        return RunConversion(params, context, writer);
    }

    // Writes preview frame `number`, black, as the load writes it; returns its thumbnail.
    QByteArray BlackFrame(int number, int width, int height) {
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(Qt::black);
        // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning bytes
        // does not allow.
        EXPECT_TRUE(frame.save(PreviewFramePath(paths.clipFolder, number), "PNG"));
        return PlainBmpBytes(frame);
    }

    TempFolder folder;
    ToolPaths paths;
    MediaInfo media;
    NullProgress progress;
    ConvertParams params;
};

// The file is closed when `out` goes out of scope, so all its bytes are in place before the
// conversion measures it.
Outcome WriteBytes(const QString& path, int count) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return Outcome::Failure("cannot open");
    }
    out.write(QByteArray(count, 'x'));
    return Outcome::Success();
}

// A writer that writes as many bytes as the board has modules across.
Outcome WriteModulesAcrossBytes(const ConvertParams& p, const WriterContext&) {
    return WriteBytes(p.outputPath, p.modulesAcross);
}

// A writer that writes `requestedBytes` bytes.
int requestedBytes = 0;
Outcome WriteRequestedBytes(const ConvertParams& p, const WriterContext&) {
    return WriteBytes(p.outputPath, requestedBytes);
}

Outcome FailingWriter(const ConvertParams&, const WriterContext&) {
    return Outcome::Failure("encoder failed");
}

// Claims success with no file behind it, to show that the conversion checks the output itself and
// does not rely on the writer's word.
Outcome SucceedsWithoutOutput(const ConvertParams&, const WriterContext&) {
    return Outcome::Success();
}

// Counts the calls of CountingWriter. Tests set it to 0 before a run and expect 0 after it, as
// proof that the refusal came before the writer.
int writerCalls = 0;
Outcome CountingWriter(const ConvertParams& p, const WriterContext& c) {
    ++writerCalls;
    return WriteModulesAcrossBytes(p, c);
}

TEST_F(ConversionJob, SourceMustBeAFileOfAtLeastOneByte) {
    // An empty path, a missing file, a file of zero bytes and a folder all give the same message.
    const QString cases[] = {QString(), folder.File("missing.mp4"), folder.Write("empty.mp4", ""),
                             folder.File("clip")};
    for (const QString& source : cases) {
        params.sourcePath = source;
        const ConversionPlan plan = PlanConversion(params);
        EXPECT_FALSE(plan.outcome) << qPrintable(source);
        EXPECT_EQ(plan.outcome.messageId, MessageId::SourceMissing) << qPrintable(source);
        writerCalls = 0;
        // The run must refuse by itself too, with the plan's message, since a caller may start it
        // without planning first.
        EXPECT_EQ(Run(&CountingWriter).outcome.messageId, MessageId::SourceMissing);
        EXPECT_EQ(writerCalls, 0);
    }
}

// The limit is on the product, not on either side: 128 x 1 passes, while 43 x 3 = 129 is refused.
// It binds QMA alone among the formats tried, as QMD takes the same 43 x 3. A zero side makes the
// product 0, which is within this limit.
TEST_F(ConversionJob, QmaHoldsAtMost128Modules) {
    const struct {
        BoardFormat format;
        int across, down;
        bool allowed;
    } cases[] = {
        {BoardFormat::Qma, 16, 8, true},       {BoardFormat::Qma, 128, 1, true},
        {BoardFormat::Qma, 43, 3, false}, // 129
        {BoardFormat::Qma, 129, 1, false},     {BoardFormat::Qmd, 43, 3, true},
        {BoardFormat::Qmb2, 1024, 1024, true}, {BoardFormat::Qma, 0, 1024, true},
        {BoardFormat::Qma, 1024, 1024, false},
    };
    for (const auto& c : cases) {
        params.format = c.format;
        params.modulesAcross = c.across;
        params.modulesDown = c.down;
        const ConversionPlan plan = PlanConversion(params);
        EXPECT_EQ(plan.outcome.ok, c.allowed) << c.across << "x" << c.down;
        if (!c.allowed) {
            EXPECT_EQ(plan.outcome.messageId, MessageId::ModuleLimit);
            writerCalls = 0;
            EXPECT_EQ(Run(&CountingWriter).outcome.messageId, MessageId::ModuleLimit);
            EXPECT_EQ(writerCalls, 0);
        }
    }
}

// Zero modules down leave a board with no rows. The run reports this as a failed conversion, not
// as a module limit, and creates no output file.
TEST_F(ConversionJob, BoardWithoutPixelsIsRefusedBeforeTheWriter) {
    params.modulesDown = 0; // accepted by the dialog's validation
    writerCalls = 0;
    const ConversionResult result = Run(&CountingWriter);
    EXPECT_FALSE(result.outcome);
    EXPECT_EQ(result.outcome.messageId, MessageId::ConversionFailed);
    EXPECT_EQ(writerCalls, 0);
    EXPECT_FALSE(QFile::exists(params.outputPath));
}

// Only the part after the last full stop is dropped, so movie.gif.mp4 keeps its .gif. The new
// extension comes from the chosen format, not from the kind of source: a.png becomes a.qib.
TEST_F(ConversionJob, SuggestsTheSourceBaseNameWithTheFormatExtension) {
    const struct {
        const char* file;
        const char* suggested;
    } cases[] = {
        {"movie.mp4", "movie.qmb"},
        {"movie.gif.mp4", "movie.gif.qmb"},
        {"movie", ".qmb"}, // no full stop anywhere: an empty base name
    };
    for (const auto& c : cases) {
        params.sourcePath = folder.Write(c.file, "x");
        EXPECT_EQ(PlanConversion(params).suggestedFileName, QString::fromLatin1(c.suggested));
    }
    params.sourcePath = folder.Write("a.png", "x");
    params.format = BoardFormat::Qib;
    EXPECT_EQ(PlanConversion(params).suggestedFileName, QStringLiteral("a.qib"));
}

// The size is divided by 1024 and rounded down, so 2047 bytes report 1 KB. An output of 1 byte
// reports 0 KB and is still a success, so 0 must not be read as a failure.
TEST_F(ConversionJob, ReportsTheOutputSizeInWholeKilobytes) {
    const struct {
        int bytes;
        qint64 kb;
    } cases[] = {{1, 0}, {1023, 0}, {1024, 1}, {2047, 1}, {2048, 2}};
    for (const auto& c : cases) {
        requestedBytes = c.bytes;
        const ConversionResult result = Run(&WriteRequestedBytes);
        ASSERT_TRUE(result.outcome) << qPrintable(result.outcome.detail);
        EXPECT_EQ(result.outputKb, c.kb) << c.bytes;
    }
    EXPECT_EQ(ConversionStatusLine("/v/a.qmb", 2),
              QStringLiteral("/v/a.qmb .................................................... 2 KB"));
}

TEST_F(ConversionJob, CopiesPreviewFrame30OrTheLastOfAShorterSourceBesideTheOutput) {
    const struct {
        int frames;
        int thumbnail;
    } cases[] = {{40, 30}, {30, 30}, {29, 29}, {12, 12}, {10, 10}, {2, 2}, {1, 1}};
    // Frame n is a 5 x 3 picture of grey n; the thumbnail is its BMP.
    const auto frame = [](int n) {
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(qRgb(n, n, n));
        return image;
    };
    // All 40 frames exist in every case, so only frameCount decides which is used: the smaller of
    // 30 and the count. As each frame has its own grey, a neighbouring frame would fail the byte
    // comparison.
    for (int n = 1; n <= 40; ++n) {
        ASSERT_TRUE(frame(n).save(PreviewFramePath(folder.File("clip/"), n), "PNG"));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        media.frameCount = c.frames;
        folder.Write("out.bmp", Bmp(96, 64)); // an earlier thumbnail, replaced
        const ConversionResult result = Run(&WriteModulesAcrossBytes);
        ASSERT_TRUE(result.outcome);
        EXPECT_TRUE(result.thumbnailWritten) << qPrintable(result.thumbnailMissing);
        EXPECT_EQ(result.thumbnailPath, folder.File("out.bmp"));
        EXPECT_EQ(folder.Read("out.bmp"), PlainBmpBytes(frame(c.thumbnail)));
    }
}

// The thumbnail is an extra: without its frame the output still counts, and the reason is given in
// thumbnailMissing. No empty short.bmp may be left behind.
TEST_F(ConversionJob, AMissingThumbnailFrameSaysWhyAndTheJobStillSucceeds) {
    media.frameCount = 3; // img_0003.png is not there
    params.outputPath = folder.File("short.qmb");
    const ConversionResult result = Run(&WriteModulesAcrossBytes);
    ASSERT_TRUE(result.outcome);
    EXPECT_FALSE(result.thumbnailWritten);
    EXPECT_TRUE(result.thumbnailMissing.contains("img_0003.png"))
        << qPrintable(result.thumbnailMissing);
    EXPECT_TRUE(result.thumbnailMissing.contains("No such file or directory"));
    EXPECT_FALSE(QFileInfo::exists(folder.File("short.bmp")));
}

TEST_F(ConversionJob, TheThumbnailNeverReplacesTheSource) {
    // pic.bmp converted to pic.qia would put its thumbnail at pic.bmp.
    params.sourcePath = folder.Write("pic.bmp", "BM the operator's picture");
    params.outputPath = folder.File("pic.qia");
    params.format = BoardFormat::Qia;
    // A preview file is put in place, and the text in pic.bmp would not pass as a thumbnail
    // either. The word "source" in the reason therefore shows which rule refused.
    folder.Write("clip/img_0001.png", "preview");
    const ConversionResult result = Run(&WriteModulesAcrossBytes);
    ASSERT_TRUE(result.outcome);
    EXPECT_FALSE(result.thumbnailWritten);
    EXPECT_TRUE(result.thumbnailMissing.contains("source")) << qPrintable(result.thumbnailMissing);
    EXPECT_EQ(folder.Read("pic.bmp"), QByteArray("BM the operator's picture"));
}

TEST(ThumbnailBmp, IsA24BitBmpOfAtMost320By240) {
    TempFolder folder;
    QByteArray topDown = Bmp(64, 48);
    // -48 is ffffffd0 in hex, stored low byte first as d0 ff ff ff in bytes 22 to 25. A negative
    // height marks a BMP stored from the top row down, and its size counts without the sign.
    topDown[22] = char(0xd0); // height -48
    for (int i = 23; i < 26; ++i) {
        topDown[i] = char(0xff);
    }
    QByteArray zeroWide = Bmp(64, 48);
    // The upper two width bytes are already 0 for a width of 64, so clearing the lower two makes
    // the width 0.
    zeroWide[18] = zeroWide[19] = 0;
    // The limits are inclusive: 320 x 240 passes, while 321 wide or 241 high fails even when the
    // other side is small. The text case starts with BM, so those two letters are not enough, and
    // the cut header has 40 of its 54 bytes.
    const struct {
        const char* what;
        QByteArray bytes;
        bool thumbnail;
    } cases[] = {
        {"96x64", Bmp(96, 64), true},
        {"320x240", Bmp(320, 240), true},
        {"1x1", Bmp(1, 1), true},
        {"top-down 64x48", topDown, true},
        {"321 wide", Bmp(321, 10), false},
        {"241 high", Bmp(10, 241), false},
        {"640x480", Bmp(640, 480), false},
        {"32-bit", Bmp(96, 64, true), false},
        {"no width", zeroWide, false},
        {"header cut", Bmp(96, 64).left(40), false},
        {"text", "BM not a picture at all, but long enough for a header", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsThumbnailBmp(folder.Write("t.bmp", c.bytes)), c.thumbnail) << c.what;
    }
    EXPECT_FALSE(IsThumbnailBmp(folder.File("missing.bmp")));
}

// NAME.bmp beside the output is the operator's own picture unless it is a thumbnail: kept byte
// for byte, and the result says why there is no thumbnail.
TEST_F(ConversionJob, TheThumbnailReplacesOnlyAnEarlierThumbnail) {
    // This also writes frame 1 to the clip folder; with a frameCount of 1 it is the frame the
    // conversion copies.
    const QByteArray thumbnail = BlackFrame(1, 32, 24);
    media.frameCount = 1;
    const struct {
        const char* what;
        QByteArray earlier; // empty: none
        bool replaced;
    } cases[] = {
        {"none", {}, true},
        {"earlier thumbnail", Bmp(320, 240), true},
        {"640x480 menu", Bmp(640, 480), false},
        {"32-bit picture", Bmp(96, 64, true), false},
        {"a text file", "the operator's notes", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the file, or the thumbnail written by one case would be there
        // for the next.
        QFile::remove(folder.File("menu.bmp"));
        if (!c.earlier.isEmpty()) {
            folder.Write("menu.bmp", c.earlier);
        }
        params.outputPath = folder.File("menu.qmb");
        const ConversionResult result = Run(&WriteModulesAcrossBytes);
        ASSERT_TRUE(result.outcome);
        EXPECT_EQ(result.thumbnailWritten, c.replaced);
        if (c.replaced) {
            EXPECT_EQ(folder.Read("menu.bmp"), thumbnail);
        } else {
            EXPECT_EQ(folder.Read("menu.bmp"), c.earlier);
            EXPECT_EQ(result.thumbnailMissing,
                      folder.File("menu.bmp") + QStringLiteral(" exists and is not a thumbnail"));
        }
    }
}

TEST_F(ConversionJob, NoThumbnailIsWrittenWhenNoneIsAskedFor) {
    // The frame exists and the earlier file would qualify for replacement, so only the Skip choice
    // can keep it unchanged.
    ASSERT_FALSE(BlackFrame(1, 32, 24).isEmpty());
    media.frameCount = 1;
    const QByteArray earlier = Bmp(96, 64);
    folder.Write("out.bmp", earlier);
    const WriterContext context{media, paths, progress, 0};
    const ConversionResult result =
        RunConversion(params, context, &WriteModulesAcrossBytes, ThumbnailChoice::Skip);
    ASSERT_TRUE(result.outcome);
    EXPECT_FALSE(result.thumbnailWritten);
    EXPECT_EQ(folder.Read("out.bmp"), earlier);
}

// Cuts by length and does not look for a full stop, which suits the four-character extensions of
// the format table. Any other name loses letters: /v/clip.x becomes /v/cl.bmp, and a name shorter
// than four characters leaves only .bmp.
TEST(ThumbnailPath, DropsExactlyFourCharacters) {
    EXPECT_EQ(ThumbnailPathFor("/v/a.qmb"), QStringLiteral("/v/a.bmp"));
    EXPECT_EQ(ThumbnailPathFor("/v/clip.x"), QStringLiteral("/v/cl.bmp"));
    EXPECT_EQ(ThumbnailPathFor("/v/movie"), QStringLiteral("/v/m.bmp"));
    EXPECT_EQ(ThumbnailPathFor("ab"), QStringLiteral(".bmp"));
}

TEST_F(ConversionJob, WriterFailuresAreMessage116AndLeaveNoThumbnail) {
    // Frame 30 is there to be copied, so a missing out.bmp comes from the writer's failure and not
    // from a missing frame.
    folder.Write("clip/img_0030.png", "frame");
    for (WriterFunction writer : {&FailingWriter, &SucceedsWithoutOutput}) {
        const ConversionResult result = Run(writer);
        EXPECT_FALSE(result.outcome);
        EXPECT_EQ(result.outcome.messageId, MessageId::ConversionFailed);
        EXPECT_FALSE(result.outcome.detail.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folder.File("out.bmp")));
    }
}

TEST_F(ConversionJob, WriterReceivesTheCallersParameters) {
    // Static, so that the lambda can store into it without capturing. Only a lambda without
    // captures turns into the plain function pointer that `+record` makes for Run.
    static ConvertParams seen;
    params.crop.x = 3;
    params.crop.width = 40;
    params.fps = 24;
    params.filter.level = 9;
    const auto record = [](const ConvertParams& p, const WriterContext& c) {
        seen = p;
        return WriteModulesAcrossBytes(p, c);
    };
    ASSERT_TRUE(Run(+record).outcome);
    EXPECT_EQ(seen.crop.x, 3u);
    EXPECT_EQ(seen.crop.width, 40u);
    EXPECT_EQ(seen.fps, 24);
    EXPECT_EQ(seen.filter.level, 9);
    EXPECT_EQ(seen.outputPath, params.outputPath);
}

} // namespace
