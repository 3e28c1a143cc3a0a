/*
 * Writes small QMA and QMD boards from generated preview frames and checks the bytes that come
 * out. In the usual path a BoardJob makes the preview, JobFor turns it into parameters, Write
 * picks the writer for the format, and ReadSequence parses the output while checking its layout.
 * The tests then compare pixels, table entries or whole files with values worked out by hand,
 * built by a fixture or pinned as digests. JobFor takes the preview size from the job, so it comes
 * after the preview frames are written. Other tests cover refused jobs, progress, worker counts
 * and leftover files.
 */
#include "engine/board/framesequencelayout.h"
#include "engine/writers/framesequencewriter.h"

#include "boardfilefixtures.h"
#include "boardjob.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

enum class Format { Qma, Qmd };

Outcome Write(Format format, const ConvertParams& params, const WriterContext& context) {
    return format == Format::Qma ? WriteQmaFile(params, context) : WriteQmdFile(params, context);
}

const char* NameOf(Format format) {
    return format == Format::Qma ? "QMA" : "QMD";
}

// The three vectors run in parallel, one element per file frame. They end up shorter than
// frameTotal when ReadSequence gives up early, so tests assert the size before they index.
struct SequenceFile {
    std::string magic;
    std::uint32_t width = 0, height = 0, frameBytes = 0, frameTotal = 0, interval = 0;
    std::uint32_t tableOffset = 0, dataOffset = 0, maxChunkBytes = 0;
    std::vector<std::uint32_t> entries;
    std::vector<QByteArray> frames;     // inflated pixel data; empty for a missing frame
    std::vector<QByteArray> compressed; // each chunk without its zero padding
};

// Reads a frame-sequence file and checks every rule of its layout on the way.
SequenceFile ReadSequence(const QByteArray& file, Format format) {
    SequenceFile s;
    // The table entry width is the one layout difference between the formats here: 16 bits in QMA,
    // 32 bits in QMD.
    const int entryBytes = format == Format::Qma ? 2 : 4;
    // The header is read through a raw pointer below, so a file shorter than its 64 bytes has to
    // stop here. ADD_FAILURE is used because the ASSERT macros return void and cannot leave a
    // function that returns a value.
    if (file.size() < 64) {
        ADD_FAILURE() << "file of " << file.size() << " bytes";
        return s;
    }
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData());
    s.magic.assign(file.constData(), 4);
    EXPECT_EQ(s.magic, format == Format::Qma ? "QMA2" : "QMD1");
    s.width = GetLe16(h + 4);
    s.height = GetLe16(h + 6);
    s.frameBytes = GetLe32(h + 8);
    s.frameTotal = GetLe32(h + 12);
    s.interval = GetLe16(h + 16);
    s.tableOffset = GetLe16(h + 18);
    s.dataOffset = GetLe32(h + 20);
    s.maxChunkBytes = GetLe32(h + 24);
    EXPECT_EQ(s.tableOffset, 64u);
    EXPECT_EQ(file.mid(28, 36), QByteArray(36, '\0')) << "reserved bytes";
    EXPECT_EQ(s.dataOffset, DataOffsetFor(s.frameTotal, entryBytes));
    // Widening frameTotal before the multiplication keeps a damaged count from wrapping in 32 bits
    // and slipping past the bounds check below.
    const qsizetype tableEnd = 64 + qsizetype(s.frameTotal) * entryBytes;
    if (tableEnd > file.size() || s.dataOffset > file.size()) {
        ADD_FAILURE() << "table runs past the end";
        return s;
    }
    // The gap between the table and the first chunk must be zeros. Five QMD entries end at 64 + 20
    // = 84 and the data starts at 96, which leaves 12 of them.
    EXPECT_EQ(file.mid(tableEnd, s.dataOffset - tableEnd),
              QByteArray(s.dataOffset - tableEnd, '\0'))
        << "table padding";
    // No chunk offsets are stored. A chunk begins where the one before it ended, so its position
    // is dataOffset plus the sum of the earlier entries, and one wrong entry misplaces everything
    // after it.
    qsizetype at = s.dataOffset;
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < s.frameTotal; ++i) {
        const std::uint32_t entry =
            entryBytes == 2 ? GetLe16(h + 64 + 2 * i) : GetLe32(h + 64 + 4 * i);
        s.entries.push_back(entry);
        largest = std::max(largest, entry);
        EXPECT_EQ(entry % 16, 0u) << "entry " << i;
        if (at + qsizetype(entry) > file.size()) {
            ADD_FAILURE() << "chunk " << i << " runs past the end";
            return s;
        }
        const QByteArray chunk = file.mid(at, entry);
        at += entry;
        // A missing frame has entry 0 and takes no bytes in the data area. Empty placeholders keep
        // index i meaning file frame i in both vectors.
        if (entry == 0) {
            s.frames.emplace_back();
            s.compressed.emplace_back();
            continue;
        }
        QByteArray pixels;
        qsizetype used = 0;
        EXPECT_TRUE(InflateRawPrefix(chunk, pixels, used)) << "chunk " << i;
        EXPECT_EQ(pixels.size(), qsizetype(s.frameBytes)) << "chunk " << i;
        EXPECT_LE(used + 4, chunk.size()) << "chunk " << i;
        // The checksum sits right behind the deflate data, before the padding, and covers the
        // inflated pixels rather than the compressed bytes.
        const auto* crc = reinterpret_cast<const std::uint8_t*>(chunk.constData() + used);
        EXPECT_EQ(GetLe32(crc), Crc32Of(pixels)) << "chunk " << i;
        const qsizetype length = used + 4;
        // An entry counts the deflate data, the 4 checksum bytes and the padding together. With
        // 996 bytes of deflate data the length is 1000 and the entry 1008, so 8 zeros must follow.
        EXPECT_EQ(ChunkBytesFor(length), entry) << "chunk " << i;
        EXPECT_EQ(chunk.mid(length), QByteArray(chunk.size() - length, '\0')) << "chunk " << i;
        s.frames.push_back(pixels);
        s.compressed.push_back(chunk.left(length));
    }
    EXPECT_EQ(at, file.size()) << "the chunks end the file";
    // The header holds the largest entry after a further rounding, not the entry itself: 1216 is
    // stored as 1280.
    EXPECT_EQ(s.maxChunkBytes, MaxChunkBytesFor(largest));
    return s;
}

// The board measures across x moduleWidth by down x moduleHeight pixels. The crop starts as the
// whole preview, and tests that need another crop or frame rate overwrite the fields afterwards.
ConvertParams JobFor(const BoardJob& job, int across, int down, int moduleWidth, int moduleHeight) {
    ConvertParams p;
    p.outputPath = job.temp.File("out.bin");
    p.modulesAcross = across;
    p.modulesDown = down;
    p.moduleWidth = static_cast<std::uint32_t>(moduleWidth);
    p.moduleHeight = static_cast<std::uint32_t>(moduleHeight);
    p.fps = 30;
    p.crop.width = static_cast<std::uint32_t>(job.media.previewWidth);
    p.crop.height = static_cast<std::uint32_t>(job.media.previewHeight);
    return p;
}

// A preview frame whose colour tells its number (multiples of 4 survive the 6-bit shift).
QRgb NumberColour(int number) {
    // After the writer's shift by two, red holds number % 64 and green number / 64. Frame 299
    // gives red 1196 % 256 = 172 and green 16, stored as 43 and 4, and 4 x 64 + 43 is 299 again.
    return qRgb((number * 4) % 256, (number / 64) * 4, 200);
}

// Callers pass the frame number as the seed, which moves the blobs and changes the noise, so
// neighbouring frames differ and a swapped frame shows up.
QImage NoiseImage(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Smooth blobs with noise: a frame compresses, but not to nothing.
            const int base = (x / 8 + y / 8 + int(seed)) % 16 * 16;
            image.setPixel(x, y, qRgb(base, (base + gen.bounded(64)) % 256, gen.bounded(256)));
        }
    }
    return image;
}

QByteArray ReadAll(const QString& path) {
    return TempFolder::ReadFile(path);
}

TEST(FrameSequenceLayout, RoundsChunksTableAndLargestChunk) {
    // ReadSequence uses these same helpers for its expectations and would agree with a wrong one.
    // The literal numbers here are what pins the rounding itself, including the exact multiples
    // that must not grow by another step.
    EXPECT_EQ(ChunkBytesFor(1000), 1008u);
    EXPECT_EQ(ChunkBytesFor(1008), 1008u);
    EXPECT_EQ(ChunkBytesFor(1), 16u);
    EXPECT_EQ(MaxChunkBytesFor(std::max({1200u, 1184u, 1216u})), 1280u);
    EXPECT_EQ(MaxChunkBytesFor(0), 0u);
    EXPECT_EQ(MaxChunkBytesFor(1280), 1280u);
    EXPECT_EQ(DataOffsetFor(4, 2), 80u); // 72 rounded up
    EXPECT_EQ(DataOffsetFor(4, 4), 80u);
    EXPECT_EQ(DataOffsetFor(5, 4), 96u); // 84 rounded up
    EXPECT_EQ(DataOffsetFor(0, 4), 64u);
}

TEST(FrameSequenceWriter, HeaderFollowsBoardFrameStepAndRate) {
    struct Case {
        Format format;
        int across, down, moduleWidth, moduleHeight, frames, fps;
        std::uint32_t width, height, frameBytes, frameTotal, interval, step;
    };
    // The interval is the whole milliseconds of one frame times the step, cut off before
    // multiplying: at 30 fps a step of 3 gives 33 x 3 = 99, not 100. The frame total rounds up, so
    // 300 frames at step 2 give 150 and 2 frames at step 3 give 1. Frame bytes are width x height
    // x 3 or 4, taken from the even stored size, while the header keeps the odd one: 15 x 7 in QMA
    // needs 16 x 8 x 3 = 384.
    const Case cases[] = {
        {Format::Qma, 8, 4, 16, 16, 5, 30, 128, 64, 24576, 5, 33, 1},
        {Format::Qmd, 8, 4, 16, 16, 5, 30, 128, 64, 32768, 5, 33, 1},
        {Format::Qma, 8, 4, 16, 16, 4, 50, 128, 64, 24576, 4, 20, 1},
        {Format::Qmd, 8, 4, 16, 16, 4, 24, 128, 64, 32768, 4, 41, 1},
        {Format::Qmd, 8, 4, 16, 16, 5, 16, 128, 64, 32768, 5, 62, 1},
        {Format::Qma, 8, 4, 16, 16, 3, 10, 128, 64, 24576, 3, 100, 1},
        // 128 modules as 16 x 8: 32768 pixels keep every second frame, 1, 3, ..., 299.
        {Format::Qma, 16, 8, 16, 16, 300, 30, 256, 128, 98304, 150, 66, 2},
        // 256 x 256 keeps one frame in 3: two frames still give one, shown for their time.
        {Format::Qmd, 16, 16, 16, 16, 2, 30, 256, 256, 262144, 1, 99, 3},
        // 15 x 7 pixels are stored as frames of 16 x 8.
        {Format::Qma, 1, 1, 15, 7, 3, 30, 15, 7, 384, 3, 33, 1},
        {Format::Qmd, 5, 1, 3, 7, 3, 30, 15, 7, 512, 3, 33, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.format) << " " << c.across << "x" << c.down
                                        << " of " << c.moduleWidth << "x" << c.moduleHeight << ", "
                                        << c.frames << " frames at " << c.fps);
        BoardJob job;
        // Each frame is one solid colour, so scaling 40 x 24 to any board size leaves the colour
        // intact and one pixel is enough to identify the frame.
        job.WritePreviewFrames(c.frames, 40, 24,
                               [](int n) { return SolidImage(40, 24, NumberColour(n)); });
        ConvertParams p = JobFor(job, c.across, c.down, c.moduleWidth, c.moduleHeight);
        p.fps = c.fps;
        const Outcome outcome = Write(c.format, p, job.Context(4));
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
        const SequenceFile s = ReadSequence(ReadAll(p.outputPath), c.format);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.frameBytes, c.frameBytes);
        EXPECT_EQ(s.frameTotal, c.frameTotal);
        EXPECT_EQ(s.interval, c.interval);
        ASSERT_EQ(s.frames.size(), c.frameTotal);
        const int bytesPerPixel = c.format == Format::Qma ? 3 : 4;
        for (std::uint32_t i = 0; i < c.frameTotal; ++i) {
            // File frame i comes from preview frame 1 + i x step: check its first pixel.
            const QRgb colour = NumberColour(int(1 + i * c.step));
            ASSERT_FALSE(s.frames[i].isEmpty()) << i;
            const auto* px = reinterpret_cast<const std::uint8_t*>(s.frames[i].constData());
            // Pixels are stored blue first, each channel cut to its upper six bits. QMD adds a
            // fourth byte that stays zero.
            EXPECT_EQ(px[0], qBlue(colour) >> 2) << i;
            EXPECT_EQ(px[1], qGreen(colour) >> 2) << i;
            EXPECT_EQ(px[2], qRed(colour) >> 2) << i;
            if (bytesPerPixel == 4) {
                EXPECT_EQ(px[3], 0) << i;
            }
        }
    }
}

TEST(FrameSequenceWriter, FileFramesShowThePreviewFrameOnScreenAtTheirTime) {
    struct Case {
        const char* what;
        int frames;
        double rate; // of the preview frames
        int fps;
        int across, down;         // modules of 16 x 16
        std::vector<int> numbers; // the preview frame of each file frame
    };
    // File frame k is due at k x step / fps seconds and shows the preview frame that is on screen
    // then, rounding down. For 25 fps shown at 10, k = 1 falls at 2.5 source frames, which is
    // index 2 and number 3. At 29.97 fps, k = 1 falls at 0.999 and still shows number 1; the five
    // frames last slightly over 5 / 30 s, so a sixth file frame is needed.
    const Case cases[] = {
        {"slower source: frames repeat", 4, 10, 30, 8, 4, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {"faster source: frames are skipped", 10, 25, 10, 8, 4, {1, 3, 6, 8}},
        {"29.97 fps at 30", 5, 30000.0 / 1001, 30, 8, 4, {1, 1, 2, 3, 4, 5}},
        {"every 2nd kept, slower source", 4, 10, 30, 16, 8, {1, 1, 2, 3, 3, 4}},
        {"same rate", 5, 24, 24, 8, 4, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Format format : {Format::Qma, Format::Qmd}) {
            BoardJob job;
            job.WritePreviewFrames(c.frames, 40, 24,
                                   [](int n) { return SolidImage(40, 24, NumberColour(n)); });
            job.media.frameRate = c.rate;
            ConvertParams p = JobFor(job, c.across, c.down, 16, 16);
            p.fps = c.fps;
            ASSERT_TRUE(Write(format, p, job.Context(3)).ok);
            const SequenceFile s = ReadSequence(ReadAll(p.outputPath), format);
            ASSERT_EQ(s.frames.size(), c.numbers.size()) << NameOf(format);
            for (std::size_t k = 0; k < c.numbers.size(); ++k) {
                ASSERT_FALSE(s.frames[k].isEmpty()) << k;
                const auto* px = reinterpret_cast<const std::uint8_t*>(s.frames[k].constData());
                // Red alone identifies the frame here, because all numbers are below 64.
                EXPECT_EQ(px[2], qRed(NumberColour(c.numbers[k])) >> 2)
                    << NameOf(format) << " file frame " << k;
                // The layout has no way to refer back to an earlier chunk, so a repeated frame is
                // stored again in full, with identical bytes.
                if (k > 0 && c.numbers[k] == c.numbers[k - 1]) {
                    EXPECT_EQ(s.compressed[k], s.compressed[k - 1]) << k;
                }
            }
        }
    }
}

TEST(FrameSequenceWriter, StoresSixBitBgrRows) {
    // The whole preview selected and already 16 x 8: encoded as it is, pixel for pixel.
    for (const Format format : {Format::Qma, Format::Qmd}) {
        SCOPED_TRACE(NameOf(format));
        BoardJob job;
        std::vector<QImage> images;
        job.WritePreviewFrames(3, 16, 8, [&](int n) {
            // Kept in the order the frames are made, so images[i] is preview frame i + 1 and
            // belongs to file frame i.
            images.push_back(NoiseImage(16, 8, quint32(n)));
            return images.back();
        });
        const ConvertParams p = JobFor(job, 1, 1, 15, 7); // 15 x 7 rounds up to the preview
        ASSERT_TRUE(Write(format, p, job.Context(2)).ok);
        const SequenceFile s = ReadSequence(ReadAll(p.outputPath), format);
        const int bpp = format == Format::Qma ? 3 : 4;
        ASSERT_EQ(s.frames.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            QByteArray expected;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // The expected bytes are computed from the source picture without the writer's
                    // help, row by row from the top and with no padding between rows.
                    const QRgb c = images[i].pixel(x, y);
                    expected.append(char(qBlue(c) >> 2)).append(char(qGreen(c) >> 2));
                    expected.append(char(qRed(c) >> 2));
                    if (bpp == 4) {
                        expected.append('\0');
                    }
                }
            }
            EXPECT_EQ(s.frames[i], expected) << i;
        }
    }
}

TEST(FrameSequenceWriter, FilesAreByteForByteTheFixturesOfTheLayout) {
    // Preview frames that are the board already: the file is the hand-built fixture exactly.
    struct Case {
        Format format;
        int width, height; // the board, even sizes
        int frames;
        int missing; // a frame number without a picture, or 0
    };
    const Case cases[] = {
        {Format::Qma, 16, 8, 3, 0},
        {Format::Qmd, 16, 8, 4, 2},
        {Format::Qma, 160, 96, 5, 0}, // frames above 32 KiB
        {Format::Qmd, 160, 96, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.format) << " " << c.width << "x" << c.height);
        const int bpp = c.format == Format::Qma ? 3 : 4;
        BoardJob job;
        QList<QByteArray> expected;
        job.WritePreviewFrames(c.frames, c.width, c.height, [&](int n) {
            // The fixture's channels are six-bit values. Shifting them up for the picture and
            // letting the writer shift them down again restores them exactly, as 63 becomes 252
            // and then 63, so no rounding can blur the comparison.
            const QByteArray pixels = SixBitFrame(c.width, c.height, bpp, n);
            QImage image(c.width, c.height, QImage::Format_RGB32);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    const char* px = pixels.constData() + (y * c.width + x) * bpp;
                    image.setPixel(x, y, qRgb(px[2] << 2, px[1] << 2, px[0] << 2));
                }
            }
            // An empty entry tells the fixture builder that the frame is missing. The picture is
            // still made here and its file deleted afterwards.
            expected.append(n == c.missing ? QByteArray() : pixels);
            return image;
        });
        if (c.missing > 0) {
            QFile::remove(job.Frame(c.missing));
        }
        // Modules of 8 x 8 make the board exactly the preview size, 20 x 12 of them for 160 x 96,
        // so nothing is scaled.
        const ConvertParams p = JobFor(job, c.width / 8, c.height / 8, 8, 8);
        const Outcome outcome = Write(c.format, p, job.Context(3));
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
        EXPECT_EQ(ReadAll(p.outputPath),
                  BuildFrameSequenceFile(c.format == Format::Qmd, c.width, c.height, expected));
    }
}

TEST(FrameSequenceWriter, CroppedAndScaledFilesKeepTheirPinnedBytes) {
    // Digests of files written by the work-file encoder these writers had before; the frames
    // are cropped, scaled, one is missing, one frame in two is kept.
    struct Case {
        Format format;
        int across, down;
        const char* sha256;
    };
    // The digests cover the whole file, so any change to scaling, compression, padding or header
    // makes them differ. The 256 x 128 case keeps frames 1, 3, 5, 7, 9 and 11, so the deleted
    // frame 5 is its third file frame; at 128 x 64 it is the fifth.
    const Case cases[] = {
        {Format::Qma, 8, 4, "a8cda76123b246394c8464c12d28b024776721301399852f62ac8ce33a85cd2d"},
        {Format::Qmd, 8, 4, "307d4c628d73f8602fb0ccb14f12f34f2eaf772dda1e81ad678db96222ba201e"},
        {Format::Qmd, 16, 8, "8120f108d901500ada5d4144cbf9abeb1bda108fed587a4e221f9c195fd2ce33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.format) << " " << c.across << "x" << c.down);
        BoardJob job;
        job.WritePreviewFrames(12, 320, 180,
                               [](int n) { return NoiseImage(320, 180, quint32(n)); });
        QFile::remove(job.Frame(5));
        ConvertParams p = JobFor(job, c.across, c.down, 16, 16);
        p.crop = {10, 6, 300, 170};
        const Outcome outcome = Write(c.format, p, job.Context(2));
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
        const QByteArray digest =
            QCryptographicHash::hash(ReadAll(p.outputPath), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(digest.toStdString(), c.sha256);
    }
}

TEST(FrameSequenceWriter, CropsThePreviewAndScalesItToTheBoard) {
    struct Case {
        std::uint32_t x, y, w, h;
        QRgb expected;
    };
    const QRgb red = qRgb(252, 0, 0);
    const QRgb blue = qRgb(0, 0, 252);
    // The preview is red in columns 0 to 31 and blue from 32 on. Every crop lies within one
    // colour, so scaling cannot mix them and a shifted crop is easy to see. The 500 x 500 crop at
    // x = 32 has only 32 x 32 pixels left to take.
    const Case cases[] = {
        {32, 0, 32, 32, blue},
        {32, 0, 500, 500, blue}, // clamped to the preview
        {0, 0, 32, 32, red},
        {4, 8, 16, 16, red},
    };
    for (const Case& c : cases) {
        BoardJob job;
        job.WritePreviewFrames(2, 64, 32, [&](int) {
            QImage image = SolidImage(64, 32, red);
            for (int y = 0; y < 32; ++y) {
                for (int x = 32; x < 64; ++x) {
                    image.setPixel(x, y, blue);
                }
            }
            return image;
        });
        ConvertParams p = JobFor(job, 2, 1, 8, 8);
        p.crop.x = c.x;
        p.crop.y = c.y;
        p.crop.width = c.w;
        p.crop.height = c.h;
        ASSERT_TRUE(WriteQmdFile(p, job.Context()).ok);
        const SequenceFile s = ReadSequence(ReadAll(p.outputPath), Format::Qmd);
        ASSERT_EQ(s.frames.size(), 2u);
        QByteArray expected;
        for (int i = 0; i < 16 * 8; ++i) {
            // The first zero is green and the second is QMD's fourth byte, so a blue pixel reads
            // 63, 0, 0, 0 and a red one 0, 0, 63, 0.
            expected.append(char(qBlue(c.expected) >> 2)).append('\0');
            expected.append(char(qRed(c.expected) >> 2)).append('\0');
        }
        EXPECT_EQ(s.frames[0], expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(FrameSequenceWriter, UnreadableFramesAreMissingAndLaterChunksMoveUp) {
    for (const Format format : {Format::Qma, Format::Qmd}) {
        SCOPED_TRACE(NameOf(format));
        BoardJob job;
        job.WritePreviewFrames(6, 40, 24, [](int n) { return NoiseImage(40, 24, quint32(n)); });
        // Covers a file that exists but does not decode; the next line covers one that is absent.
        // Preview numbers start at 1, so frames 3 and 4 are entries 2 and 3 in the table.
        job.temp.Write("clip/img_0003.png", "this is no picture");
        QFile::remove(job.Frame(4));
        const ConvertParams p = JobFor(job, 8, 4, 16, 16);
        const Outcome outcome = Write(format, p, job.Context(3));
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
        const SequenceFile s = ReadSequence(ReadAll(p.outputPath), format);
        ASSERT_EQ(s.entries.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            if (i == 2 || i == 3) {
                EXPECT_EQ(s.entries[i], 0u) << i;
            } else {
                EXPECT_GT(s.entries[i], 0u) << i;
            }
        }
    }
}

TEST(FrameSequenceWriter, OutputIsTheSameForAnyNumberOfWorkers) {
    for (const Format format : {Format::Qma, Format::Qmd}) {
        SCOPED_TRACE(NameOf(format));
        BoardJob job;
        job.WritePreviewFrames(40, 320, 180,
                               [](int n) { return NoiseImage(320, 180, quint32(n)); });
        QFile::remove(job.Frame(17));
        ConvertParams p = JobFor(job, 8, 4, 16, 16);
        p.crop.x = 10;
        p.crop.y = 6;
        p.crop.width = 300;
        p.crop.height = 170;
        ASSERT_TRUE(Write(format, p, job.Context(1)).ok);
        const QByteArray single = ReadAll(p.outputPath);
        // Called only for its checks. Once the single-worker file is known to follow the layout,
        // byte equality proves the same for the others.
        ReadSequence(single, format);
        // Chunks must land in frame order whichever worker finishes first. The counts include 0
        // and, with 64, more workers than the 40 frames.
        for (const int workers : {0, 2, 3, 16, 64}) {
            const Outcome outcome = Write(format, p, job.Context(workers));
            ASSERT_TRUE(outcome.ok) << workers << ": " << qPrintable(outcome.detail);
            EXPECT_EQ(ReadAll(p.outputPath), single) << workers << " workers";
        }
    }
}

TEST(FrameSequenceWriter, StepsTheProgressAndServesEventsOnTheCallingThread) {
    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        BoardJob job;
        job.WritePreviewFrames(3, 40, 24, [](int n) { return NoiseImage(40, 24, quint32(n)); });
        const ConvertParams p = JobFor(job, 8, 4, 16, 16);
        std::size_t callsWhenTimerFired = 0;
        bool fired = false;
        // A zero timer fires only when this thread's event loop gets a turn, and the test runs
        // none itself. If it fires, the writer has served events.
        QTimer::singleShot(0, [&] {
            fired = true;
            callsWhenTimerFired = job.progress.calls.size();
        });
        ASSERT_TRUE(WriteQmaFile(p, job.Context(workers)).ok);
        // The three frames share the range from 200 to 1000: 200 + 800 / 3 is 466, then 733, then
        // 1000, each cut to a whole number. The list is the same for one worker and four.
        const std::vector<std::string> expected{"creep 2", "0/10",     "100/200", "200/466",
                                                "466/733", "733/1000", "999/999", "stop"};
        EXPECT_EQ(job.progress.calls, expected);
        EXPECT_FALSE(job.progress.offThread);
        ASSERT_TRUE(fired) << "events are served while the writer runs";
        // Fewer calls than the full list means the timer fired before the final stop, not after
        // the work was over.
        EXPECT_LT(callsWhenTimerFired, expected.size());
    }
}

TEST(FrameSequenceWriter, RefusesJobsItCannotWriteAndLeavesTheOutputAlone) {
    struct Case {
        const char* what;
        Format format;
        std::function<void(ConvertParams&, MediaInfo&)> change;
        const char* mentions;
    };
    // Each change breaks one rule. 1024 modules of 64 pixels make 65536, one more than the
    // header's 16-bit size fields hold. A crop at x = 40 starts just past the last column of a
    // 40-pixel preview, so nothing is left to clamp to.
    const Case cases[] = {
        {"one frame", Format::Qma, [](ConvertParams&, MediaInfo& m) { m.frameCount = 1; }, "frame"},
        {"fps 0", Format::Qma, [](ConvertParams& p, MediaInfo&) { p.fps = 0; }, "frame rate"},
        {"fps -5", Format::Qmd, [](ConvertParams& p, MediaInfo&) { p.fps = -5; }, "frame rate"},
        {"65536 wide", Format::Qmd,
         [](ConvertParams& p, MediaInfo&) {
             p.modulesAcross = 1024;
             p.moduleWidth = 64;
         },
         "65535"},
        {"65536 high", Format::Qma,
         [](ConvertParams& p, MediaInfo&) {
             p.modulesDown = 1024;
             p.moduleHeight = 64;
         },
         "65535"},
        {"no rows", Format::Qma, [](ConvertParams& p, MediaInfo&) { p.modulesDown = 0; }, "board"},
        {"crop outside", Format::Qma,
         [](ConvertParams& p, MediaInfo&) {
             p.crop.x = 40;
             p.crop.width = 10;
         },
         "crop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardJob job;
        job.WritePreviewFrames(3, 40, 24, [](int n) { return NoiseImage(40, 24, quint32(n)); });
        ConvertParams p = JobFor(job, 8, 4, 16, 16);
        c.change(p, job.media);
        job.temp.Write("out.bin", "previous output");
        const Outcome outcome = Write(c.format, p, job.Context(2));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.detail.contains(QLatin1String(c.mentions), Qt::CaseInsensitive))
            << qPrintable(outcome.detail);
        EXPECT_EQ(job.temp.Read("out.bin"), "previous output");
        // Refusal comes before any progress is reported, unlike failures met while writing, which
        // have already started it and must end with a stop.
        EXPECT_TRUE(job.progress.calls.empty());
        // Only plain files are listed, so the preview folder does not count, and a half-written
        // temporary file beside the output would show up here.
        EXPECT_EQ(QDir(job.temp.Path()).entryList(QDir::Files), QStringList{"out.bin"});
    }
}

TEST(FrameSequenceWriter, QmaChunkBeyondItsSixteenBitTablePointsToQmd) {
    BoardJob job;
    // 256 x 128 noise: a frame of 98304 bytes that deflate cannot bring below 65536.
    job.WritePreviewFrames(4, 256, 128, [](int n) {
        QImage image(256, 128, QImage::Format_RGB32);
        QRandomGenerator gen{quint32(n)};
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 256; ++x) {
                image.setPixel(x, y, gen.generate() | 0xff000000u);
            }
        }
        return image;
    });
    ConvertParams p = JobFor(job, 16, 8, 16, 16);
    job.temp.Write("out.bin", "previous output");
    const Outcome qma = WriteQmaFile(p, job.Context(2));
    EXPECT_FALSE(qma.ok);
    EXPECT_TRUE(qma.detail.contains(QLatin1String("QMD"))) << qPrintable(qma.detail);
    EXPECT_EQ(job.temp.Read("out.bin"), "previous output");
    EXPECT_EQ(job.progress.calls.back(), "stop");

    const Outcome qmd = WriteQmdFile(p, job.Context(2));
    ASSERT_TRUE(qmd.ok) << qPrintable(qmd.detail);
    const SequenceFile s = ReadSequence(ReadAll(p.outputPath), Format::Qmd);
    // At 256 x 128 every second frame is kept, so the four preview frames give two entries.
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_GT(s.entries[0], 65535u);
}

TEST(FrameSequenceWriter, WritesNoWorkFilesAndNeedsNoWorkFolder) {
    for (const bool workFolder : {true, false}) {
        for (const int workers : {1, 4}) {
            SCOPED_TRACE(testing::Message() << (workFolder ? "with" : "without")
                                            << " a work folder, " << workers << " workers");
            BoardJob job;
            job.WritePreviewFrames(5, 40, 24, [](int n) { return NoiseImage(40, 24, quint32(n)); });
            if (!workFolder) {
                QDir(job.paths.clipTempFolder).removeRecursively();
            }
            const ConvertParams p = JobFor(job, 8, 4, 16, 16);
            const Outcome outcome = WriteQmaFile(p, job.Context(workers));
            ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
            EXPECT_EQ(ReadSequence(ReadAll(p.outputPath), Format::Qma).frameTotal, 5u);
            EXPECT_TRUE(QDir(job.paths.clipTempFolder).isEmpty());
            // A missing folder passes the emptiness check as well, so this line is what shows that
            // the writer neither created nor removed it.
            EXPECT_EQ(QDir(job.paths.clipTempFolder).exists(), workFolder);
        }
    }
}

TEST(FrameSequenceWriter, OutputThatCannotBeCreatedFails) {
    BoardJob job;
    job.WritePreviewFrames(3, 40, 24, [](int n) { return NoiseImage(40, 24, quint32(n)); });
    ConvertParams p = JobFor(job, 8, 4, 16, 16);
    p.outputPath = job.temp.File("no/such/folder/out.qma");
    const Outcome outcome = WriteQmaFile(p, job.Context());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.detail,
              QStringLiteral("cannot create %1: No such file or directory").arg(p.outputPath));
    // The output is opened after the first progress step, so creep and 0/10 are already out and
    // stop must still follow to end them.
    EXPECT_EQ(job.progress.calls, (std::vector<std::string>{"creep 2", "0/10", "stop"}));
}

} // namespace
