/*
 * Converts a small generated clip with WriteQmbFile and the real ffmpeg and nalspan, then reads
 * the .qmb back and compares it with values worked out separately. The fixture makes the clip
 * once, and each test gets its own source, work and output folders, whose contents are listed
 * afterwards to show that nothing was left behind. Failing jobs must leave an earlier output
 * untouched and stop the progress they started. Other tests cover the crop arithmetic and hold the
 * job check's picture limit against what the encoder really accepts.
 */
#include "engine/writers/qmbwriter.h"

#include "engine/base/bytes.h"
#include "engine/board/jobcheck.h"
#include "engine/media/mediacommands.h"
#include "engine/writers/qmbheader.h"
#include "qmbfile.h"
#include "qmbreadonlyfolder.h"
#include "tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include "filesizelimit.h"
#endif

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns every progress call into a short text in one list, such as "start 2", "800/850" or "stop",
// so a test can compare the whole order of calls at once. Stage reports go to a list of their own
// and do not disturb that order.
class RecordingProgress final : public ProgressSink {
public:
    void StartProgressCreep(int intervalMs) override {
        events.push_back("start " + std::to_string(intervalMs));
    }
    void SetProgress(int position, int ceiling) override {
        events.push_back(std::to_string(position) + "/" + std::to_string(ceiling));
    }
    void StopProgressCreep() override { events.push_back("stop"); }
    void SetStage(ProgressStage stage, int percent) override {
        stages.emplace_back(stage, percent);
    }
    std::vector<std::string> events;
    std::vector<std::pair<ProgressStage, int>> stages;
};

// Empty when ffmpeg is not on PATH, which SetUpTestSuite turns into a failure.
QString Ffmpeg() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// False when ffmpeg cannot start, takes longer than two minutes or returns an error code. With -y
// it overwrites an existing file instead of asking.
bool RunFfmpeg(const QStringList& arguments) {
    QProcess p;
    p.start(Ffmpeg(), QStringList{"-v", "error", "-y"} + arguments);
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// Every file below `folder`, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    // Hidden files are included so that a leftover with a leading dot is noticed too. Folders are
    // not listed, so an empty one does not show.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    // The iterator promises no order, and callers compare the list with a fixed one.
    files.sort();
    return files;
}

// One second of a 160 x 120 test picture at 10 frames per second, made once for all tests.
class QmbWriter : public ::testing::Test {
protected:
    // Encoding the clip is the slow part, so it runs once; tests work on copies made by Source.
    static void SetUpTestSuite() {
        clips_ = std::make_unique<TempFolder>();
        ASSERT_FALSE(Ffmpeg().isEmpty()) << "ffmpeg is needed on PATH";
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1",
                               "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "ultrafast",
                               clips_->File("clip.mp4")}));
    }
    static void TearDownTestSuite() { clips_.reset(); }

    void SetUp() override {
        paths_.programFolder = QStringLiteral(CLIPVANE_BIN_DIR "/");
        paths_.ffmpegPath = Ffmpeg();
        paths_.nalspanPath = QStringLiteral(NALSPAN_PATH);
        // The work folder lies apart from the source and output folders, so files left in any of
        // the three can be told apart.
        paths_.clipFolder = work_.File("clip/");
        paths_.clipTempFolder = work_.File("clip/temp/");
        QDir().mkpath(paths_.clipTempFolder);
        media_.width = 160;
        media_.height = 120;
        // The scale is in thousandths of a source pixel: at 1000 a preview pixel is a source
        // pixel, at 500 it covers two.
        media_.previewScale = 1000;
        media_.previewWidth = 160;
        media_.previewHeight = 120;
    }

    // A copy of the clip at `name` below a fresh folder.
    QString Source(const QString& name = QStringLiteral("clip.mp4")) {
        const QString path = sources_.File(name);
        // The name may include a folder, as in "clips.new/movie", which must exist before the
        // copy.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy does not overwrite, so a second call with the same name keeps the first
        // copy, which has the same content.
        QFile::copy(clips_->File("clip.mp4"), path);
        return path;
    }

    // The crop covers the whole preview, so the job is uncropped unless a test changes it. It
    // reads media_, so a test that wants another preview size must set that first.
    ConvertParams Params(const QString& source, const QString& output) const {
        ConvertParams p;
        p.sourcePath = source;
        p.outputPath = output;
        p.crop.width = static_cast<std::uint32_t>(media_.previewWidth);
        p.crop.height = static_cast<std::uint32_t>(media_.previewHeight);
        return p;
    }

    // The context is built anew for each call, so changes a test makes to media_ or paths_
    // beforehand take effect.
    Outcome Write(const ConvertParams& p) {
        const WriterContext context{media_, paths_, progress_};
        return WriteQmbFile(p, context);
    }

    // The file parsed, with every check that holds for any written .qmb; the restored stream
    // is written to `restoredPath` for decoding.
    QmbFile CheckWritten(const QString& output, const QString& restoredPath) {
        // The checks here are EXPECTs because an ASSERT cannot be used in a function that returns
        // a value. After a failed parse the table is empty and the remaining steps still run.
        const QmbFile f = ReadQmbFile(output);
        EXPECT_TRUE(f.valid);
        EXPECT_TRUE(f.crcMatches);
        EXPECT_EQ(f.tableOffset, 64);
        EXPECT_EQ(f.dataOffset, QmbDataOffset(f.frameTotal));
        EXPECT_EQ(f.reserved, 0u);
        EXPECT_EQ(f.padding, QByteArray(f.padding.size(), '\0'));
        EXPECT_GT(f.frameTotal, 1u);

        const QByteArray restored = RestoreStartCodes(f);
        // The table decides where the start codes are put back, so it cannot vouch for itself. The
        // lengths are found again by scanning the restored bytes and then compared with it.
        const std::vector<std::uint32_t> byRule = UnitLengthsByRule(restored);
        std::vector<std::uint16_t> expectedTable;
        std::uint32_t max = 0;
        for (std::uint32_t length : byRule) {
            // A table entry has 16 bits while maxUnitBytes has 32, so the largest length is
            // tracked before the cast. RestoreStartCodes adds up the entries as offsets and needs
            // every unit below 65536 bytes.
            expectedTable.push_back(static_cast<std::uint16_t>(length));
            max = std::max(max, length);
        }
        EXPECT_EQ(f.table, expectedTable);
        EXPECT_EQ(f.maxUnitBytes, max);
        // No start code is left where a unit begins.
        qsizetype at = 0;
        for (std::uint16_t length : f.table) {
            EXPECT_NE(f.stream.mid(at, 4), QByteArray::fromHex("00000001")) << at;
            at += length;
        }
        // The file is closed when it goes out of scope, so all bytes are on disk by the time the
        // caller decodes it.
        QFile out(restoredPath);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(restored);
        return f;
    }

    static std::unique_ptr<TempFolder> clips_;
    TempFolder work_;
    TempFolder sources_;
    TempFolder outputs_;
    ToolPaths paths_;
    MediaInfo media_;
    RecordingProgress progress_;
};

std::unique_ptr<TempFolder> QmbWriter::clips_;

TEST(QmbCrop, WholeOnlyWhenTheRectangleIsThePreview) {
    MediaInfo media;
    media.previewWidth = 320;
    media.previewHeight = 180;
    // Each case after the first differs from the preview in a single field, so leaving any one of
    // the four out of the comparison would fail here.
    const struct {
        std::uint32_t x, y, w, h;
        bool whole;
    } cases[] = {
        {0, 0, 320, 180, true},  {0, 0, 319, 180, false}, {0, 0, 320, 179, false},
        {1, 0, 320, 180, false}, {0, 1, 320, 180, false},
    };
    for (const auto& c : cases) {
        ConvertParams p;
        p.crop.x = c.x;
        p.crop.y = c.y;
        p.crop.width = c.w;
        p.crop.height = c.h;
        EXPECT_EQ(CropIsWhole(p, media), c.whole) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST(QmbCrop, PreviewPixelsMapToSourcePixelsByTheScaleTruncated) {
    ConvertParams p;
    p.crop.x = 10;
    p.crop.y = 20;
    p.crop.width = 100;
    p.crop.height = 50;
    const SourceCrop half = SourceCropOf(p, 500, 1920, 1080);
    EXPECT_EQ(std::vector<int>({half.x, half.y, half.width, half.height}),
              std::vector<int>({20, 40, 200, 100}));
    // 10 * 1000 / 333 is 30.03 and gives 30; likewise 60.06, 300.3 and 150.15 become 60, 300 and
    // 150.
    const SourceCrop third = SourceCropOf(p, 333, 1920, 1080);
    EXPECT_EQ(std::vector<int>({third.x, third.y, third.width, third.height}),
              std::vector<int>({30, 60, 300, 150}));
}

// The encoder's crop keeps even sizes of at least 2 x 2: smaller ones grow, inside the picture.
TEST(QmbCrop, TinyAndOddCropsBecomeEvenAndAtLeastTwoSourcePixels) {
    // An odd size goes up to the next even one, so 3 x 5 becomes 4 x 6. At 95, 63 a size of 2 x 2
    // would end at 97, 65, outside 96 x 64, so the start moves back to 94, 62. At scale 3000 one
    // preview pixel truncates to 0 source pixels and still gives 2.
    const struct {
        CropRect preview;
        int scale;
        std::vector<int> source; // x, y, width, height
    } cases[] = {
        {{10, 20, 1, 1}, 1000, {10, 20, 2, 2}}, {{10, 20, 3, 5}, 1000, {10, 20, 4, 6}},
        {{95, 63, 1, 1}, 1000, {94, 62, 2, 2}}, // at the corner of a 96 x 64 picture
        {{0, 0, 1, 1}, 3000, {0, 0, 2, 2}},     // a third of a pixel
        {{0, 0, 96, 64}, 1000, {0, 0, 96, 64}},
    };
    for (const auto& c : cases) {
        ConvertParams p;
        p.crop = c.preview;
        const SourceCrop crop = SourceCropOf(p, c.scale, 96, 64);
        EXPECT_EQ(std::vector<int>({crop.x, crop.y, crop.width, crop.height}), c.source)
            << c.preview.x << "," << c.preview.y << "," << c.preview.width << ","
            << c.preview.height << " at " << c.scale;
    }
}

TEST_F(QmbWriter, ClipBecomesADecodableQmb2WithTheBoardSizeAndItsProgressSteps) {
    const QString source = Source();
    // Taken before the job so that the comparison at the end shows any file the writer left beside
    // the source.
    const QStringList sourceFolderBefore = FilesBelow(sources_.Path());
    const QString output = outputs_.File("out.qmb");
    const ConvertParams p = Params(source, output); // 8 x 4 modules of 16 x 16, 30 fps

    const Outcome result = Write(p);
    ASSERT_TRUE(result.ok) << qPrintable(result.detail);

    const QmbFile f = CheckWritten(output, work_.File("restored.264"));
    EXPECT_FALSE(f.qmc1);
    EXPECT_EQ(f.imageWidth, 128);
    EXPECT_EQ(f.imageHeight, 64);
    // Three bytes for each pixel: 128 * 64 * 3 = 24576.
    EXPECT_EQ(f.frameBytes, 128u * 64 * 3);
    // The period times the frame rate is 1800: 60 at 30 frames per second here, 75 at 24 in the
    // QMC1 test.
    EXPECT_EQ(f.framePeriod, 60);

    const QByteArray restored = TempFolder::ReadFile(work_.File("restored.264"));
    const DecodedStream decoded = DecodeWithFfprobe(work_.File("restored.264"));
    ASSERT_TRUE(decoded.ok) << qPrintable(decoded.errors);
    EXPECT_EQ(decoded.width, 128);
    EXPECT_EQ(decoded.height, 64);
    // The decoder must return as many pictures as the stream begins, so none is lost at the cut or
    // at a restored start code.
    EXPECT_EQ(decoded.pictures, PictureStartingSlices(restored));
    EXPECT_GT(decoded.pictures, 20); // one second at 30 fps, less the first group

    // The stored stream is the encoder's stream from its second header on.
    ASSERT_TRUE(RunFfmpeg(EncodeScaledArguments(source, work_.File("direct.264"), 30, 128, 64)));
    const QByteArray direct = TempFolder::ReadFile(work_.File("direct.264"));
    // The first 8 bytes are a start code and the beginning of the first header. Searching for them
    // from offset 8 finds the next such header, which is where the stored stream must begin.
    const qsizetype second = direct.indexOf(direct.left(8), 8);
    ASSERT_GT(second, 0);
    EXPECT_EQ(restored.toHex(), direct.mid(second).toHex());

    // The encode follows ffmpeg's report (position = ceiling, never back, up to 800); the
    // steps after it are the fixed milestones.
    std::vector<std::string> milestones;
    // Starts below 0 so that a first report of "0/0" passes the comparison.
    int encoded = -1;
    for (const std::string& e : progress_.events) {
        const int position = std::atoi(e.c_str());
        // Only reports between "start 2" and the next milestone count as encoding, hence the size
        // of 1. "999/999" also has equal numbers but comes later and is above 800. For "start 2"
        // and "stop" atoi gives 0, and neither equals "0/0".
        if (e == std::to_string(position) + "/" + std::to_string(position) && position <= 800 &&
            milestones.size() == 1) {
            EXPECT_GE(position, encoded);
            encoded = position;
        } else {
            milestones.push_back(e);
        }
    }
    EXPECT_EQ(encoded, 800);
    EXPECT_EQ(milestones, (std::vector<std::string>{"start 2", "800/850", "850/900", "900/950",
                                                    "950/999", "999/999", "stop"}));
    ASSERT_FALSE(progress_.stages.empty());
    EXPECT_EQ(progress_.stages.front(), std::make_pair(ProgressStage::Encoding, 0));
    // Searched for anywhere in the list, because the reports of the listing stage come after it.
    EXPECT_NE(std::find(progress_.stages.begin(), progress_.stages.end(),
                        std::make_pair(ProgressStage::Encoding, 100)),
              progress_.stages.end());
    EXPECT_EQ(progress_.stages.back(), std::make_pair(ProgressStage::ListingUnits, 100));
    EXPECT_EQ(FilesBelow(sources_.Path()), sourceFolderBefore);
    EXPECT_EQ(FilesBelow(paths_.clipTempFolder), QStringList());
    EXPECT_EQ(FilesBelow(outputs_.Path()), QStringList{"out.qmb"});
}

TEST_F(QmbWriter, CroppedOddBoardWithStoredFormat3GivesQmc1AtTheEvenSize) {
    const QString source = Source();
    const QString output = outputs_.File("odd.qmb");
    // At 500 thousandths the crop 10, 5, 60 x 40 below becomes 20, 10, 120 x 80 in the source, the
    // numbers given to the direct encode at the end.
    media_.previewScale = 500; // the preview is half the source
    media_.previewWidth = 80;
    media_.previewHeight = 60;
    ConvertParams p = Params(source, output);
    p.modulesAcross = 3;
    p.modulesDown = 1;
    p.moduleWidth = 15;
    p.moduleHeight = 15;
    p.fps = 24;
    p.format = BoardFormat::Qmc1;
    p.crop.x = 10;
    p.crop.y = 5;
    p.crop.width = 60;
    p.crop.height = 40;

    const Outcome result = Write(p);
    ASSERT_TRUE(result.ok) << qPrintable(result.detail);

    const QmbFile f = CheckWritten(output, work_.File("restored.264"));
    EXPECT_TRUE(f.qmc1);
    // The header keeps the board's own size, 3 * 15 = 45 by 15, while the video is encoded at 46 x
    // 16. The frame bytes follow the encoded size: 46 * 16 * 3 = 2208.
    EXPECT_EQ(f.imageWidth, 45);
    EXPECT_EQ(f.imageHeight, 15);
    EXPECT_EQ(f.frameBytes, 2208u);
    EXPECT_EQ(f.framePeriod, 75);
    EXPECT_EQ(f.headerCheck, f.headerCrc ^ kQmc1HeaderCheckMask);

    const DecodedStream decoded = DecodeWithFfprobe(work_.File("restored.264"));
    ASSERT_TRUE(decoded.ok) << qPrintable(decoded.errors);
    EXPECT_EQ(decoded.width, 46);
    EXPECT_EQ(decoded.height, 16);
    EXPECT_EQ(decoded.pictures,
              PictureStartingSlices(TempFolder::ReadFile(work_.File("restored.264"))));

    // The crop went to the encoder in source pixels: the same crop encoded directly gives the
    // same stream.
    ASSERT_TRUE(RunFfmpeg(
        EncodeCroppedArguments(source, work_.File("direct.264"), 24, 46, 16, 20, 10, 120, 80)));
    const QByteArray direct = TempFolder::ReadFile(work_.File("direct.264"));
    const qsizetype second = direct.indexOf(direct.left(8), 8);
    ASSERT_GT(second, 0);
    EXPECT_EQ(TempFolder::ReadFile(work_.File("restored.264")).toHex(), direct.mid(second).toHex());
}

TEST_F(QmbWriter, UserFilesNamedLikeTheWorkFilesSurvive) {
    // The user's files have the names that replacing the source's extension would give. In the
    // second case, cutting the full path at its last dot would reach into the folder name and give
    // "clips.264".
    const struct {
        const char* source;
        const char* userStream;
        const char* userList;
    } cases[] = {
        {"clip.mp4", "clip.264", "clip.txt"},
        // No dot in the file name but one in the folder's.
        {"clips.new/movie", "clips.264", "clips.txt"},
    };
    for (const auto& c : cases) {
        const QString source = Source(c.source);
        sources_.Write(c.userStream, "the user's stream");
        sources_.Write(c.userList, "the user's list");
        const QString output = outputs_.File("out.qmb");

        const Outcome result = Write(Params(source, output));
        ASSERT_TRUE(result.ok) << c.source << ": " << qPrintable(result.detail);
        EXPECT_EQ(sources_.Read(c.userStream), "the user's stream") << c.source;
        EXPECT_EQ(sources_.Read(c.userList), "the user's list") << c.source;
        EXPECT_TRUE(ReadQmbFile(output).valid) << c.source;
        EXPECT_EQ(FilesBelow(paths_.clipTempFolder), QStringList()) << c.source;
    }
}

TEST_F(QmbWriter, SourceInAReadOnlyFolderConverts) {
    const QString source = Source();
    const QString output = outputs_.File("out.qmb");
    // Made after Source, which has to write into the folder. As a local object it is destroyed
    // before the fixture's folders, so the permissions are back when those go away.
    ReadOnlyFolder readOnly(sources_.Path());
    if (!readOnly.Enforced()) {
        GTEST_SKIP() << "cannot make a read-only folder here";
    }
    const Outcome result = Write(Params(source, output));
    ASSERT_TRUE(result.ok) << qPrintable(result.detail);
    EXPECT_TRUE(ReadQmbFile(output).valid);
}

TEST_F(QmbWriter, FailingJobLeavesAnExistingOutputAndNoWorkFiles) {
    // Each row breaks one part of the job and names a piece of the detail text that must tell the
    // user which part it was.
    const struct {
        const char* name;
        const char* ffmpeg;  // empty: the real one
        const char* nalspan; // empty: the real one; "fake": the fake lister
        const char* fakeList;
        const char* source;
        int fps;
        const char* output;
        const char* detail;
    } cases[] = {
        {"ffmpeg missing", "/nonexistent/ffmpeg", "", "", "clip.mp4", 30, "out.qmb",
         "could not start"},
        {"source missing", "", "", "", "missing.mp4", 30, "out.qmb", "cannot read"},
        {"source not a movie", "", "", "", "notes.mp4", 30, "out.qmb", "ffmpeg"},
        {"nalspan missing", "", "/nonexistent/nalspan", "", "clip.mp4", 30, "out.qmb",
         "nalspan listed no access units"},
        {"list without lengths", "", "fake", "", "clip.mp4", 30, "out.qmb", "does not match"},
        {"list shorter than the stream", "", "fake", "100", "clip.mp4", 30, "out.qmb",
         "does not match"},
        {"frame rate 0", "", "", "", "clip.mp4", 0, "out.qmb", "frame rate 0"},
        {"output folder missing", "", "", "", "clip.mp4", 30, "missing/out.qmb", "cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all the rows, so the events of the previous row must go before
        // the first and last are checked.
        progress_.events.clear();
        QString source = Source();
        if (QString(c.source) == "missing.mp4") {
            source = sources_.File("missing.mp4");
        } else if (QString(c.source) == "notes.mp4") {
            source = sources_.Write("notes.mp4", "not a movie");
        }
        // An empty string in the row selects the real tool. Both paths are set for every row, so a
        // broken one does not carry over to the next.
        paths_.ffmpegPath = *c.ffmpeg ? QString(c.ffmpeg) : Ffmpeg();
        paths_.nalspanPath = QString(c.nalspan) == "fake" ? QStringLiteral(FAKE_LISTER_PATH)
                             : *c.nalspan                 ? QString(c.nalspan)
                                                          : QStringLiteral(NALSPAN_PATH);
        // The fake lister inherits this variable. An empty value makes it write one blank line,
        // which holds no length; "100" makes it report a single unit of 100 bytes, less than the
        // stream holds.
        qputenv("QMB_FAKE_LIST", c.fakeList);
        const QString output = outputs_.File(c.output);
        // Written again for every row, including the one whose output goes to a missing folder, so
        // the checks below hold for all of them.
        outputs_.Write("out.qmb", "an earlier conversion");

        ConvertParams p = Params(source, output);
        p.fps = c.fps;
        const Outcome result = Write(p);

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messageId, MessageId::ConversionFailed);
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.detail))) << qPrintable(result.detail);
        EXPECT_EQ(outputs_.Read("out.qmb"), "an earlier conversion");
        EXPECT_EQ(FilesBelow(outputs_.Path()), QStringList{"out.qmb"});
        EXPECT_EQ(FilesBelow(paths_.clipTempFolder), QStringList());
        // A job may be refused before progress starts, and then there are no events. Once started,
        // progress must be stopped, even on failure.
        if (!progress_.events.empty()) {
            EXPECT_EQ(progress_.events.front(), "start 2");
            EXPECT_EQ(progress_.events.back(), "stop");
        }
    }
    // The environment belongs to the whole test process, so the value is removed for the tests
    // that follow.
    qunsetenv("QMB_FAKE_LIST");
}

TEST_F(QmbWriter, BoardBeyondTheHeaderSizeFieldsIsRefusedBeforeEncoding) {
    ConvertParams p = Params(Source(), outputs_.File("out.qmb"));
    p.modulesAcross = 1024;
    p.moduleWidth = 64; // 65536 pixels across: imageWidth is 16 bits
    const Outcome result = Write(p);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messageId, MessageId::ConversionFailed);
    EXPECT_TRUE(result.detail.contains("larger than")) << qPrintable(result.detail);
    EXPECT_FALSE(QFile::exists(outputs_.File("out.qmb")));
    // No "start" was recorded, so the refusal comes before any tool is run.
    EXPECT_TRUE(progress_.events.empty());
}

// The job check's encoder limit against the encoder itself: at each edge the board the check
// takes encodes, and the next one, which it refuses, fails in ffmpeg too. One picture each; the
// largest board's encode holds about 2 GB for a few seconds.
TEST_F(QmbWriter, TheJobCheckTakesTheBoardsTheH264EncoderTakes) {
    const QString picture = clips_->File("one-picture.mp4");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-frames:v", "1",
                           "-pix_fmt", "yuv420p", picture}));
    // The limit on blocks is 1024 * 1008 = 1032192. One more row of modules gives 1024 * 1009 =
    // 1033216, and the square gives 1016 * 1016 = 1032256, just 64 too many although each side is
    // below 16384.
    const struct {
        const char* what;
        int across, down;
        std::uint32_t moduleWidth, moduleHeight;
        bool taken;
    } cases[] = {
        {"widest", 1024, 1, 16, 16, true},                      // 16384 x 16
        {"wider by one pixel", 565, 1, 29, 16, false},          // 16385, encoded at 16386
        {"tallest", 1, 1024, 16, 16, true},                     // 16 x 16384
        {"most blocks", 1024, 1008, 16, 16, true},              // 16384 x 16128
        {"one row of modules more", 1024, 1009, 16, 16, false}, // 16384 x 16144
        {"square", 1016, 1016, 16, 16, false},                  // 16256 x 16256, within each side
        {"every module at 16 pixels", 1024, 1024, 16, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConvertParams p = Params(Source(), outputs_.File("out.qmb"));
        p.modulesAcross = c.across;
        p.modulesDown = c.down;
        p.moduleWidth = c.moduleWidth;
        p.moduleHeight = c.moduleHeight;
        const Outcome checked = CheckJob(p, media_);
        EXPECT_EQ(checked.ok, c.taken) << qPrintable(checked.detail);
        if (!c.taken) {
            EXPECT_EQ(checked.messageId, MessageId::EncoderPictureLimit);
            EXPECT_TRUE(checked.detail.contains(QStringLiteral(
                "at most 16384 x 16384 pixels and 1032192 blocks of 16 x 16 pixels")))
                << qPrintable(checked.detail);
        }
        // Rounds up to the next even number: 16385 becomes 16386 and 16384 stays. The sides are
        // multiplied in 64 bits before this.
        const auto even = [](std::uint64_t side) { return int((side + 1) & ~std::uint64_t(1)); };
        QStringList encode = EncodeScaledArguments(
            picture, outputs_.File("big.264"), 10, even(std::uint64_t(c.across) * c.moduleWidth),
            even(std::uint64_t(c.down) * c.moduleHeight), QString());
        // The last argument is the output path, and ffmpeg applies options to the output that
        // follows them. Both insertions therefore go just before it, giving "-frames:v", "1",
        // path.
        encode.insert(encode.size() - 1, QStringLiteral("-frames:v"));
        encode.insert(encode.size() - 1, QStringLiteral("1"));
        EXPECT_EQ(RunFfmpeg(encode), c.taken);
        // Removed so that each row starts without the stream of the one before.
        QFile::remove(outputs_.File("big.264"));
    }
    // Past the check, the writer names the encoder's own refusal rather than ffmpeg's closing line.
    ConvertParams huge = Params(Source(), outputs_.File("huge.qmb"));
    // With the default modules of 16 x 16 this is 16384 x 16384. Write is called without CheckJob,
    // so the size reaches ffmpeg and its refusal comes back through the writer.
    huge.modulesAcross = 1024;
    huge.modulesDown = 1024;
    const Outcome written = Write(huge);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.detail.contains(QStringLiteral("Picture size 16384x16384 is invalid")))
        << qPrintable(written.detail);
    EXPECT_FALSE(written.detail.contains(QStringLiteral("Conversion failed!")))
        << qPrintable(written.detail);
    // The other formats have no such limit.
    ConvertParams qmd = Params(Source(), outputs_.File("out.qmd"));
    // The same 1024 x 1024 modules that were refused above pass once the format is one that is not
    // encoded as H.264.
    qmd.format = BoardFormat::Qmd;
    qmd.modulesAcross = 1024;
    qmd.modulesDown = 1024;
    EXPECT_TRUE(CheckEncoderPicture(qmd).ok);
}

TEST_F(QmbWriter, WorkFolderThatCannotBeMadeFailsTheJob) {
    const QString source = Source();
    outputs_.Write("out.qmb", "an earlier conversion");
    // A path that goes through a regular file cannot be created as a folder, whatever rights the
    // test runs with.
    paths_.clipTempFolder = outputs_.File("out.qmb/temp/"); // below a file
    const Outcome result = Write(Params(source, outputs_.File("out.qmb")));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messageId, MessageId::ConversionFailed);
    EXPECT_TRUE(result.detail.contains(QLatin1String("cannot make a work folder")))
        << qPrintable(result.detail);
    EXPECT_EQ(outputs_.Read("out.qmb"), "an earlier conversion");
    // Here progress has already started when the folder fails, unlike the board size refusal, so
    // the stop must follow.
    EXPECT_EQ(progress_.events, (std::vector<std::string>{"start 2", "stop"}));
}

#ifdef Q_OS_UNIX
TEST_F(QmbWriter, WriteFailingHalfwayLeavesTheEarlierOutputWhole) {
    const QString source = Source();
    const QString first = outputs_.File("first.qmb");
    ASSERT_TRUE(Write(Params(source, first)).ok);
    // An unlimited run of the same job gives the size from which the limit below is set.
    const qint64 fullSize = QFileInfo(first).size();
    QFile::remove(first);

    // The tools run through the unlimiting wrapper; the limit holds for this process alone.
    qputenv("QMB_REAL_PROGRAM", QFile::encodeName(Ffmpeg()));
    paths_.ffmpegPath = QStringLiteral(UNLIMITED_PATH);
    const QString output = outputs_.File("out.qmb");
    outputs_.Write("out.qmb", "an earlier conversion");
    Outcome result;
    {
        // Room for the cut stream, not for the whole file.
        FileSizeLimit limit(static_cast<rlim_t>(fullSize - 8));
        result = Write(Params(source, output));
    }
    qunsetenv("QMB_REAL_PROGRAM");

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.messageId, MessageId::ConversionFailed);
    EXPECT_TRUE(result.detail.contains(QLatin1String("cannot write"))) << qPrintable(result.detail);
    // Still the earlier content, although the writer had got through almost all of the new file,
    // and no partial file is left beside it.
    EXPECT_EQ(outputs_.Read("out.qmb"), "an earlier conversion");
    EXPECT_EQ(FilesBelow(outputs_.Path()), QStringList{"out.qmb"});
    EXPECT_EQ(FilesBelow(paths_.clipTempFolder), QStringList());
}
#endif

} // namespace
