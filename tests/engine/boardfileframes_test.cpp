/*
 * Tests the frame-sequence reader on QMA and QMD files built in memory. Sound files must give a
 * clean report and pictures equal to the source pixels, and damaged ones must name the damage
 * while the remaining frames still decode. Decode returns the report together with the pictures,
 * keyed by frame numbers that start at 1, whereas the lists of source frames start at 0. The
 * damage table works on copies of one sound QMA file, and its offsets depend on that file's
 * layout.
 */
#include "boardfilefixtures.h"
#include "boardfilespan.h"
#include "engine/readers/boardfileframes.h"
#include "engine/readers/boardfilereader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Decoded Decode(const QByteArray& file) {
    return DecodeWith(&ReadFrameSequenceFile, file);
}

// The index serves as the seed, so each frame has its own pixels and a picture stored under the
// wrong number is noticed.
QList<QByteArray> Frames(int count, int width, int height, int pixelBytes) {
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i) {
        frames.append(SixBitFrame(width, height, pixelBytes, i));
    }
    return frames;
}

// Used as the failure message, so that a failed check shows all the problems the reader reported.
QString Lines(const BoardFileReport& r) {
    return r.problems.join(u'\n');
}

// The 6-bit pixel at (x, y) of a frame, as the board shows it: shifted left by 2.
QRgb Expected(const QByteArray& frame, int evenWidth, int pixelBytes, int x, int y) {
    // Rows are `evenWidth` pixels apart in the stored frame, even when the board is narrower. The
    // bytes come as blue, green, red, hence the reversed order below; the largest value, 63,
    // becomes 252.
    const auto* p =
        reinterpret_cast<const std::uint8_t*>(frame.constData()) + (y * evenWidth + x) * pixelBytes;
    return qRgb(p[2] << 2, p[1] << 2, p[0] << 2);
}

// The loops follow the picture's own size, so a picture that is too small is not noticed here;
// tests that depend on the size check it themselves. A failed ASSERT leaves only this helper, not
// the calling test.
void ExpectPicture(const QImage& picture, const QByteArray& frame, int evenWidth, int pixelBytes) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_EQ(picture.pixel(x, y), Expected(frame, evenWidth, pixelBytes, x, y))
                << "at " << x << ", " << y;
        }
    }
}

TEST(BoardFileFrames, SoundFilesOfBothFormatsReadOkAndDecodeShiftedLeftByTwo) {
    for (const bool qmd : {false, true}) {
        SCOPED_TRACE(qmd ? "QMD" : "QMA");
        const int pixelBytes = qmd ? 4 : 3;
        const QList<QByteArray> frames = Frames(4, 128, 64, pixelBytes);
        const QByteArray file = BuildFrameSequenceFile(qmd, 128, 64, frames);
        const Decoded d = Decode(file);
        EXPECT_TRUE(d.report.Sound()) << qPrintable(Lines(d.report));
        EXPECT_EQ(d.report.format, qmd ? "QMD1" : "QMA2");
        ASSERT_EQ(d.pictures.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // Picture i + 1 belongs to frames[i], because frame numbers count from 1.
            const QImage& p = d.pictures.at(i + 1);
            ASSERT_EQ(p.size(), QSize(128, 64));
            ExpectPicture(p, frames[i], 128, pixelBytes);
        }
        // Every field of the header is listed by its name.
        QStringList keys;
        for (const BoardFileField& f : d.report.fields) {
            keys.append(f.key);
        }
        EXPECT_EQ(keys.join(u' '), "magic imageWidth imageHeight frameBytes frameTotal "
                                   "frameIntervalMs tableOffset dataOffset maxChunkBytes reserved");
        // 128 x 64 pixels take 24576 bytes at 3 bytes each and 32768 at 4.
        EXPECT_EQ(d.report.fields[3].value, qmd ? "32768" : "24576");
        // Both formats reach the same offset: the QMA table ends at 72 and is padded to 80, the
        // QMD table ends at 80.
        EXPECT_EQ(d.report.fields[7].value, "80");
    }
}

TEST(BoardFileFrames, OddBoardShowsTheTopLeftOfItsEvenFrames) {
    // 15 x 7 pixels are stored as frames of 16 x 8.
    const QList<QByteArray> frames = Frames(2, 16, 8, 3);
    const Decoded d = Decode(BuildFrameSequenceFile(false, 15, 7, frames));
    EXPECT_TRUE(d.report.Sound()) << qPrintable(Lines(d.report));
    EXPECT_TRUE(AnyLineHolds(d.report.notes, "frames are 16 x 8 pixels"));
    ASSERT_EQ(d.pictures.size(), 2u);
    EXPECT_EQ(d.pictures.at(1).size(), QSize(15, 7));
    // The stride passed is 16, not 15. With the board width the comparison would drift by one
    // pixel on each row.
    ExpectPicture(d.pictures.at(2), frames[1], 16, 3);
}

TEST(BoardFileFrames, MissingFrameIsNotedAndLeftOutWhileTheNextChunkMovesUp) {
    QList<QByteArray> frames = Frames(4, 16, 8, 4);
    // Index 2 is frame 3. Its table entry stays 0 and the chunk of frame 4 follows that of frame
    // 2, so a reader that loses count would store the last picture under 3.
    frames[2].clear();
    const Decoded d = Decode(BuildFrameSequenceFile(true, 16, 8, frames));
    EXPECT_TRUE(d.report.Sound()) << qPrintable(Lines(d.report));
    EXPECT_TRUE(AnyLineHolds(d.report.notes, "missing frames (table entry 0): 3"));
    ASSERT_EQ(d.pictures.size(), 3u);
    EXPECT_EQ(d.pictures.count(3), 0u);
    ExpectPicture(d.pictures.at(4), frames[3], 16, 4);
}

TEST(BoardFileFrames, LargeBoardNeedsItsFrameStepInTheInterval) {
    // 256 x 128 pixels: frameStep 2, so 30 frames per second give 66 ms.
    const QList<QByteArray> frames = Frames(1, 256, 128, 3);
    // The built file is a temporary that lives to the end of the full expression, which covers the
    // call that reads its span.
    EXPECT_TRUE(
        ReadFrameSequenceFile(Span(BuildFrameSequenceFile(false, 256, 128, frames, 66))).Sound());
    const BoardFileReport r =
        ReadFrameSequenceFile(Span(BuildFrameSequenceFile(false, 256, 128, frames, 33)));
    EXPECT_TRUE(AnyLineHolds(r.problems, "frameIntervalMs is 33; with frameStep 2"))
        << qPrintable(Lines(r));
}

// One damage per row: what is changed and the line that must name it.
struct Damage {
    // `line` needs to be only a part of one reported problem, so rows can leave out numbers that
    // depend on the compressed size.
    const char* name;
    std::function<void(QByteArray&)> apply;
    const char* line;
};

// Frames of 16 x 8 pixels, four of them: QMA chunks at 80, QMD at 80 too.
const QList<QByteArray> kFrames = Frames(4, 16, 8, 3);

// Reads the 2-byte QMA entry of frame 1; a QMD entry has 4 bytes. The casts keep a byte above 127
// from being sign-extended. The size includes the padding to 16.
std::uint32_t FirstChunkSize(const QByteArray& f) {
    return static_cast<std::uint8_t>(f[64]) | (static_cast<std::uint8_t>(f[65]) << 8);
}

// Expected numbers follow from the sound file: 16 x 8 x 3 = 384 frame bytes, a table from 64 to 72
// and chunks from 80. Nine entries would end at 82, beyond the data offset, and byte 75 lies in
// the padding between table and data. The entry 0xfff0 is 65520, a multiple of 16, so it breaks
// only the range rule. The CRC row changes the last byte before the chunk's padding; the padding
// row changes the last byte of the padded chunk, so chunk 1 must really have padding.
const std::vector<Damage> kQmaDamages = {
    {"magic", [](QByteArray& f) { f[3] = '3'; }, "not a frame-sequence file"},
    {"imageWidth zero", [](QByteArray& f) { SetWord16(f, 4, 0); }, "imageWidth is 0"},
    {"imageWidth", [](QByteArray& f) { SetWord16(f, 4, 18); },
     "frameBytes is 384; frames of 18 x 8"},
    {"imageHeight zero", [](QByteArray& f) { SetWord16(f, 6, 0); }, "imageHeight is 0"},
    {"imageHeight", [](QByteArray& f) { SetWord16(f, 6, 9); },
     "frameBytes is 384; frames of 16 x 10"},
    {"frameBytes", [](QByteArray& f) { SetWord32(f, 8, 385); }, "frameBytes is 385"},
    {"frameTotal", [](QByteArray& f) { SetWord32(f, 12, 9); },
     "dataOffset is 80; the frame table of 9 entries ends at 82"},
    {"frameTotal zero", [](QByteArray& f) { SetWord32(f, 12, 0); }, "frameTotal is 0"},
    {"frameTotal huge", [](QByteArray& f) { SetWord32(f, 12, 0xffffffffu); },
     "the frame table of 4294967295 entries of 2 bytes runs past the end of the file"},
    {"frameIntervalMs zero", [](QByteArray& f) { SetWord16(f, 16, 0); }, "frameIntervalMs is 0"},
    {"frameIntervalMs", [](QByteArray& f) { SetWord16(f, 16, 999); }, "frameIntervalMs is 999"},
    {"tableOffset", [](QByteArray& f) { SetWord16(f, 18, 65); }, "tableOffset is 65, not 64"},
    {"dataOffset", [](QByteArray& f) { SetWord32(f, 20, 96); }, "dataOffset is 96"},
    {"dataOffset past the end", [](QByteArray& f) { SetWord32(f, 20, 0x7fffffff); },
     "dataOffset 2147483647 lies past the end"},
    {"maxChunkBytes", [](QByteArray& f) { SetWord32(f, 24, Word32(f, 24) + 256); },
     "maxChunkBytes is"},
    {"reserved", [](QByteArray& f) { f[40] = 1; },
     "reserved bytes 28 to 63 are not zero (byte 40 is 1)"},
    {"table padding", [](QByteArray& f) { f[75] = 1; },
     "the padding after the frame table is not zero (byte 75)"},
    {"entry not a multiple of 16", [](QByteArray& f) { SetWord16(f, 64, FirstChunkSize(f) - 1); },
     "table entries that are not multiples of 16: frames 1"},
    {"truncated chunk", [](QByteArray& f) { f.chop(20); }, "frame 4: its chunk of"},
    {"table past the data", [](QByteArray& f) { SetWord16(f, 66, 0xfff0); },
     "frame 2: its chunk of 65520 bytes at offset"},
    {"wrong CRC", [](QByteArray& f) { f[80 + DeflateChunk(kFrames[0]).size() - 1] ^= 0x01; },
     "frame 1: CRC-32 is"},
    {"damaged deflate data",
     [](QByteArray& f) {
         // These are the third and fourth bytes of the first chunk, inside its deflate stream. The
         // expected line gives only the frame, because such damage can show up in more than one
         // way.
         f[82] = static_cast<char>(0xff);
         f[83] = static_cast<char>(0xff);
     },
     "frame 1: "},
    {"bytes after the last chunk", [](QByteArray& f) { f.append(16, '\0'); },
     "16 bytes follow the last chunk"},
    {"non-zero chunk padding", [](QByteArray& f) { f[80 + FirstChunkSize(f) - 1] = 1; },
     "frame 1: the padding after the CRC-32 is not zero"},
    {"short file", [](QByteArray& f) { f.truncate(40); },
     "the file is 40 bytes, shorter than its 64-byte header"},
};

TEST(BoardFileFrames, EveryDamageIsNamedAndDecodingSurvivesIt) {
    const QByteArray sound = BuildFrameSequenceFile(false, 16, 8, kFrames);
    for (const Damage& damage : kQmaDamages) {
        SCOPED_TRACE(damage.name);
        // Every row starts from the sound bytes, so damages do not add up. Changing the copy
        // detaches it and leaves `sound` alone.
        QByteArray file = sound;
        damage.apply(file);
        const BoardFileReport report = InspectBoardFile(Span(file));
        EXPECT_FALSE(report.Sound());
        // InspectBoardFile is not tied to one format, so for a wrong magic its more general answer
        // is accepted too.
        EXPECT_TRUE(AnyLineHolds(report.problems, QString::fromLatin1(damage.line)) ||
                    (QByteArray(damage.name) == "magic" &&
                     AnyLineHolds(report.problems, "not a board file")))
            << qPrintable(Lines(report));
        // Decoding goes on past the damage; what it hands over has the header's size.
        const Decoded d = Decode(file);
        for (const auto& [n, picture] : d.pictures) {
            // The low byte of each size word is enough, since no row sets a width or height above
            // 255. Even the file cut to 40 bytes still holds both words.
            EXPECT_EQ(picture.width(), static_cast<std::uint8_t>(file[4]));
            EXPECT_EQ(picture.height(), static_cast<std::uint8_t>(file[6]));
        }
    }
}

TEST(BoardFileFrames, DamagedFrameIsSkippedAndTheOthersDecode) {
    QByteArray file = BuildFrameSequenceFile(false, 16, 8, kFrames);
    // Break frame 2's CRC: the last CRC byte sits before the chunk's zero padding.
    const std::uint32_t first = FirstChunkSize(file);
    const QByteArray chunk2 = DeflateChunk(kFrames[1]);
    // The table gives only padded sizes, so the frame is compressed again to find where its CRC
    // ends. The second chunk starts at 80 + first.
    file[80 + first + chunk2.size() - 1] ^= 0x40;
    const Decoded d = Decode(file);
    EXPECT_TRUE(AnyLineHolds(d.report.problems, "frame 2: CRC-32 is"))
        << qPrintable(Lines(d.report));
    // Frames 1, 3 and 4 remain: the chunk size in the table still leads past the broken frame to
    // the next one.
    ASSERT_EQ(d.pictures.size(), 3u);
    EXPECT_EQ(d.pictures.count(2), 0u);
    ExpectPicture(d.pictures.at(3), kFrames[2], 16, 3);
}

// Chunks that are whole and carry a correct CRC, but hold what no writer makes.
TEST(BoardFileFrames, ChunkContentThatBreaksThePixelRulesIsNamed) {
    struct Case {
        const char* name;
        bool qmd;
        std::function<QByteArray()> frame;
        const char* line;
    };
    // The builder compresses whatever it is given and adds a matching CRC, while the header size
    // comes from the board, so only the content is wrong. Offset 3 * (2 * 16 + 5) + 1 is the green
    // byte of pixel (5, 2); 64 is the first value that no longer fits in a byte when shifted left
    // by 2. Offset 4 * 7 + 3 is the fourth byte of pixel (7, 0). A whole frame has 384 bytes, so
    // 383 is one short.
    const std::vector<Case> cases = {
        {"value above 63", false,
         [] {
             QByteArray f = SixBitFrame(16, 8, 3, 0);
             f[3 * (2 * 16 + 5) + 1] = 64;
             return f;
         },
         "frame 1: 1 colour values above 63, the first 64 at pixel (5, 2)"},
        {"fourth byte", true,
         [] {
             QByteArray f = SixBitFrame(16, 8, 4, 0);
             f[4 * 7 + 3] = 9;
             return f;
         },
         "frame 1: 1 pixels with a non-zero fourth byte, the first at pixel (7, 0)"},
        {"too short", false, [] { return SixBitFrame(16, 8, 3, 0).left(383); },
         "frame 1: inflates to 383 bytes instead of 384"},
        {"too long", false, [] { return SixBitFrame(16, 8, 3, 0) + QByteArray(5000, 'x'); },
         "frame 1: inflates to more than 384 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list holds a single frame, which is why every expected line speaks of frame 1.
        const Decoded d = Decode(BuildFrameSequenceFile(c.qmd, 16, 8, {c.frame()}));
        EXPECT_TRUE(AnyLineHolds(d.report.problems, c.line)) << qPrintable(Lines(d.report));
    }
}

TEST(BoardFileFrames, AbsurdFrameSizeAllocatesNothingAndEndsQuickly) {
    // A 65535 x 65535 QMD board claims frames of 16 GiB; a tiny chunk cannot hold one.
    QByteArray file = BuildFrameSequenceFile(true, 16, 8, {SixBitFrame(16, 8, 4, 1)});
    // Only the sizes change; frameBytes stays at 16 x 8 x 4 = 512. The claimed 65536 x 65536 x 4
    // bytes are 2 to the power of 34, more than 32 bits hold, so the product has to be formed in a
    // wider type for the mismatch to be seen.
    SetWord16(file, 4, 65535);
    SetWord16(file, 6, 65535);
    const Decoded d = Decode(file);
    EXPECT_TRUE(AnyLineHolds(d.report.problems, "frameBytes is 512; frames of 65536 x 65536"));
    EXPECT_TRUE(AnyLineHolds(d.report.problems, "frame 1: inflates to 512 bytes instead of"));
    // The chunk inflates to 512 bytes only, so no picture of the claimed size may be handed over.
    EXPECT_TRUE(d.pictures.empty());
}

} // namespace
