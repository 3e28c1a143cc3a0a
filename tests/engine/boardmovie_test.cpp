// The board movie: every readable picture with its display time, on files built from their
// layouts; and the picture size of sequence parameter sets.
#include "boardfilefixtures.h"
#include "boardfilespan.h"
#include "engine/readers/boardfileqmb.h"
#include "engine/readers/boardfilereader.h"
#include "engine/readers/boardmovie.h"
#include "engine/readers/h264sps.h"

#include <gtest/gtest.h>

namespace {

// The size is that of the stored pictures, not of the board: the caller rounds odd board sizes up
// to even first, as the 45 x 15 board below takes 46 x 16 frames. The callers pass 3 pixel bytes
// for QMA and 4 for QMD.
QList<QByteArray> Frames(int count, int width, int height, int pixelBytes) {
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i) {
        frames.append(SixBitFrame(width, height, pixelBytes, i));
    }
    return frames;
}

// Keeps the order of the movie's list. The numbers count the file's frames from 1, so a frame that
// could not be read shows up as a gap: 1, 3, 4.
std::vector<int> Numbers(const BoardMovie& movie) {
    std::vector<int> numbers;
    for (const BoardMovieFrame& f : movie.frames) {
        numbers.push_back(f.number);
    }
    return numbers;
}

// Decodes the same bytes along two paths, DecodeBoardMovie and the plain DecodeBoardFile, and
// expects identical pictures, so the movie may add timing but must not alter, drop or reorder a
// frame.
TEST(BoardMovie, FramesAreTheReadersPicturesShownAtTheFilesInterval) {
    struct Case {
        const char* name;
        QByteArray file;
        std::int64_t periodUs;
        int step;
        int frames;
    };
    // The builder takes the interval in milliseconds and the movie reports microseconds, so 33
    // becomes 33000. A still has one frame and a period of 0, which makes its loop length 0 as
    // well.
    const Case cases[] = {
        {"QMA 30 fps", BuildFrameSequenceFile(false, 128, 64, Frames(3, 128, 64, 3), 33), 33000, 1,
         3},
        {"QMD 10 fps", BuildFrameSequenceFile(true, 45, 15, Frames(2, 46, 16, 4), 100), 100000, 1,
         2},
        // 256 x 128 is beyond 24576 pixels: every second source frame, 2 x 33 ms apart.
        {"QMD step 2", BuildFrameSequenceFile(true, 256, 128, Frames(3, 256, 128, 4), 66), 66000, 2,
         3},
        {"QIA", BuildStillFile(false, 16, 8, SolidRgb565(16, 8, 0xF800)), 0, 1, 1},
        {"QIB", BuildStillFile(true, 16, 8, SolidYuv420(16, 8, 76, 85, 255)), 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardMovie movie = DecodeBoardMovie(Span(c.file), {});
        EXPECT_TRUE(movie.report.Sound()) << qPrintable(movie.FirstProblem());
        EXPECT_EQ(movie.framePeriodUs, c.periodUs);
        EXPECT_EQ(movie.frameStep, c.step);
        EXPECT_EQ(movie.fileFrames, c.frames);
        EXPECT_EQ(movie.LoopUs(), c.frames * c.periodUs);
        std::vector<QImage> pictures;
        DecodeBoardFile(Span(c.file), {}, [&](int, const QImage& p) {
            pictures.push_back(p);
            return true;
        });
        // Stops the case here on a difference, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(movie.frames.size(), pictures.size());
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Numbers start at 1 but times at 0: at 33 ms the third picture has number 3 and is
            // shown at 66000.
            EXPECT_EQ(movie.frames[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(movie.frames[i].showAtUs, static_cast<std::int64_t>(i) * c.periodUs);
            EXPECT_EQ(movie.frames[i].picture, pictures[i]);
        }
    }
}

TEST(BoardMovie, AMovieStreamPlaysAtItsFramePeriodInEighteenHundredths) {
    // Decoding needs ffmpeg; the timing is read from the header alone.
    const QByteArray file = BuildQmbFile(false, 128, 64, FakeAccessUnits({300, 200, 200}), 24);
    // A path where no program exists makes decoding fail, so whatever is still filled in must come
    // from the header. The failure has to appear as a problem that mentions ffmpeg, with no
    // frames.
    const BoardMovie movie = DecodeBoardMovie(Span(file), QStringLiteral("/nonexistent/ffmpeg"));
    // The division is in whole numbers: 75000000 / 1800 gives 41666 microseconds.
    EXPECT_EQ(movie.framePeriodUs, 75 * 1000000 / 1800); // 1800 / 24 = 75
    EXPECT_EQ(movie.fileFrames, 3);
    EXPECT_EQ(movie.boardWidth, 128);
    EXPECT_TRUE(movie.frames.empty());
    EXPECT_TRUE(movie.FirstProblem().contains(QLatin1String("ffmpeg")))
        << qPrintable(movie.FirstProblem());

    // A damaged header's largest period is still timed, not wrapped round 32 bits.
    QByteArray slow = file;
    // Bytes 16 and 17 hold the 16-bit period; both at 0xff make 65535, whichever byte comes first.
    // The product with 1000000 is 65535000000, far beyond 32 bits, and the expected period is
    // 36408333 microseconds.
    slow[16] = char(0xff);
    slow[17] = char(0xff);
    EXPECT_EQ(DecodeBoardMovie(Span(slow), QStringLiteral("/nonexistent/ffmpeg")).framePeriodUs,
              std::int64_t{65535} * 1000000 / 1800);
}

TEST(BoardMovie, ADamagedFileGivesItsReadableFramesAndNamesTheFirstProblem) {
    const QList<QByteArray> frames = Frames(4, 128, 64, 4);
    const QByteArray sound = BuildFrameSequenceFile(true, 128, 64, frames);
    // The word at 20 is where the chunks begin; those at 64 and 68 are used as the lengths of the
    // first two chunks. The second chunk therefore starts at dataOffset + chunk1, and adding half
    // its length lands in its middle.
    const std::uint32_t dataOffset = Word32(sound, 20);
    const std::uint32_t chunk1 = Word32(sound, 64);
    const std::uint32_t chunk2 = Word32(sound, 68);

    QByteArray flipped = sound; // a byte of the second chunk's deflate stream
    // Exclusive-or with 0xff changes the byte whatever its value was; writing a fixed value could
    // happen to leave the file intact.
    flipped[dataOffset + chunk1 + chunk2 / 2] =
        static_cast<char>(flipped[dataOffset + chunk1 + chunk2 / 2] ^ 0xff);
    // Keeps two whole chunks and 10 bytes of the third, so frames 3 and 4 are both lost.
    const QByteArray truncated = sound.left(dataOffset + chunk1 + chunk2 + 10);

    struct Case {
        const char* name;
        QByteArray file;
        std::vector<int> numbers;
        const char* problem;
    };
    // The two kinds of damage differ in what follows: a chunk that does not unpack costs its own
    // frame and reading goes on, while a cut file has nothing more to give after the cut.
    const Case cases[] = {
        {"a flipped chunk", flipped, {1, 3, 4}, "frame 2:"},
        {"truncated in the third chunk", truncated, {1, 2}, "runs past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardMovie movie = DecodeBoardMovie(Span(c.file), {});
        EXPECT_EQ(Numbers(movie), c.numbers);
        EXPECT_TRUE(movie.FirstProblem().contains(QLatin1String(c.problem)))
            << qPrintable(movie.FirstProblem());
        EXPECT_EQ(movie.fileFrames, 4); // the loop keeps the announced length
        EXPECT_EQ(movie.LoopUs(), 4 * 33000);
        for (const BoardMovieFrame& f : movie.frames) {
            // A frame keeps its own place in time when an earlier one is missing. In the flipped
            // file frame 3 is second in the list but still shows at 66000, not 33000.
            EXPECT_EQ(f.showAtUs, (f.number - 1) * 33000);
        }
    }
}

// Covers both ways in, bytes in memory and a path on disk. Neither throws or returns an optional:
// the reason has to be read from FirstProblem.
TEST(BoardMovie, WhatIsNoBoardFileOrCannotBeReadGivesNoFramesAndSaysWhy) {
    const BoardMovie junk = DecodeBoardMovie(Span(QByteArray("not a board file")), {});
    EXPECT_TRUE(junk.frames.empty());
    EXPECT_TRUE(junk.FirstProblem().startsWith(QLatin1String("not a board file")));
    const BoardMovie missing = LoadBoardMovie(QStringLiteral("/nonexistent/clip.qmd"), {});
    EXPECT_TRUE(missing.FirstProblem().startsWith(QLatin1String("cannot read the file")));
}

// H.264 codes pictures in blocks of 16 x 16 and crops the rest away. A width of 46 is coded as 48
// with 2 columns cropped, and 1080 lines as 1088 with 8 cropped; the reader must report both
// sizes.
TEST(H264Sps, PictureSizeIncludesTheCropping) {
    struct Case {
        int width;
        int height;
        int codedWidth;
        int codedHeight;
    };
    for (const Case c : {Case{128, 64, 128, 64}, Case{46, 16, 48, 16}, Case{1920, 1080, 1920, 1088},
                         Case{2, 2, 16, 16}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QByteArray nal = SpsNalUnit(c.width, c.height);
        const auto size = ReadSpsPictureSize(Span(nal));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
        EXPECT_EQ(size->codedWidth, c.codedWidth);
        EXPECT_EQ(size->codedHeight, c.codedHeight);
    }
}

// Within a unit the encoder puts a 3 after two zero bytes where a start code could otherwise
// appear. Reading that byte as data would shift the bits after it and give a wrong width.
TEST(H264Sps, EmulationPreventionBytesAreSkippedAndShortOrOtherUnitsRefused) {
    // 16384 x 16 needs pic_width_in_mbs_minus1 = 1023, whose code begins with nine zero bits.
    const QByteArray wide = SpsNalUnit(16384, 16);
    const auto size = ReadSpsPictureSize(Span(wide));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 16384);

    const QByteArray sps = SpsNalUnit(128, 64);
    // Five bytes end before the size fields are complete, so the reader must give no value instead
    // of reading past the end.
    EXPECT_FALSE(ReadSpsPictureSize(Span(sps.left(5))).has_value());
    QByteArray pps = sps;
    // The low five bits of the first byte are the unit type: 0x68 gives 8, a picture parameter
    // set, where a sequence parameter set has 7. The rest of the unit is unchanged, so the type
    // alone causes the refusal.
    pps[0] = 0x68;
    EXPECT_FALSE(ReadSpsPictureSize(Span(pps)).has_value());

    // Puts another unit first and mixes four-byte and three-byte start codes, so the search has to
    // pass over a unit and accept both lengths.
    const QByteArray stream = QByteArray::fromHex("0000000109f0") + QByteArray::fromHex("000001") +
                              sps + QByteArray::fromHex("0000000168ce");
    const auto found = FirstSpsUnit(Span(stream));
    // The search ends at the bytes 00 00 01, so the extra leading zero of the four-byte start code
    // that follows stays on the end of the unit.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(found.data()),
                         static_cast<qsizetype>(found.size())),
              sps + QByteArray(1, '\0')); // up to the next start code
}

// A header may give an odd board size while the stream holds the next even one: 127 x 63 is sound
// against 128 x 64 pictures, but 128 x 32 is not.
TEST(BoardFileQmb, AHeaderSizeOtherThanTheStreamsFirstSpsIsAProblem) {
    const std::vector<QByteArray> units = FakeAccessUnits({400, 300, 300}); // 128 x 64 pictures
    struct Case {
        int width;
        int height;
        bool sound;
    };
    for (const Case c : {Case{128, 64, true}, Case{127, 63, true}, Case{4096, 4096, false},
                         Case{128, 32, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QByteArray file = BuildQmbFile(false, 128, 64, units);
        SetWord16(file, 4, c.width);
        SetWord16(file, 6, c.height);
        // Keeps the header consistent with itself: both sides rounded up to even, times 3, so 127
        // x 63 gives 128 * 64 * 3 = 24576. The check is refreshed after the last field is set;
        // otherwise these edits would be reported too and hide what is tested.
        SetWord32(file, 8, ((c.width + 1) & ~1) * ((c.height + 1) & ~1) * 3);
        RefreshHeaderCheck(file);
        const BoardFileReport report = ReadQmbFile(Span(file)).report;
        EXPECT_EQ(report.Sound(), c.sound) << qPrintable(report.problems.join(u'\n'));
        if (!c.sound) {
            EXPECT_TRUE(report.problems.join(u'\n').contains(
                QLatin1String("the stream's pictures are 128 x 64")));
        }
    }
    // The word at 20 gives the start of the stream, and 4 more skips the start code to the unit's
    // first byte. Type 5 in place of 7 leaves no parameter set to compare the header with.
    QByteArray noSps = BuildQmbFile(false, 128, 64, units);
    noSps[static_cast<qsizetype>(Word32(noSps, 20)) + 4] =
        0x65; // the first unit opens with a slice
    EXPECT_TRUE(ReadQmbFile(Span(noSps))
                    .report.problems.contains(
                        QStringLiteral("the stream holds no sequence parameter set")));
}

} // namespace
