/*
 * Checks that three ways to compress, from file to file, from memory in one call and with a
 * reusable compressor, give the same bytes: a raw deflate stream followed by the CRC-32 of the
 * input in four bytes, low byte first. The file compressor is checked first, by inflating its
 * output and computing the CRC with zlib; the other two are then compared with its files. The last
 * tests cover empty input and the failures, which the file compressor reports as -1.
 */
#include "engine/base/deflatefile.h"

#include "engine/base/bytes.h"
#include "rawinflate.h"
#include "tempfolder.h"

#include <QRandomGenerator>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// The generator's seed is fixed, so a given size yields the same bytes in each run and a failure
// can be repeated.
QByteArray SampleInput(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator gen(7);
    // The base value rises by one every 64 bytes and starts again after 3200, with noise of 0 to 3
    // on top: byte 130 is 130 / 64 = 2 plus noise, so 2 to 5.
    for (qsizetype i = 0; i < size; ++i) {
        // Picture-like: runs with noise, so deflate has work of both kinds.
        bytes[i] = static_cast<char>((i / 64) % 50 + (gen.bounded(4)));
    }
    return bytes;
}

TEST(DeflateCompressFile, RoundTripsWithZlibAndEndsWithTheCrc32) {
    TempFolder t;
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(24576), qsizetype(700000)}) {
        const QByteArray input = SampleInput(size);
        const QString in = t.Write("img_0001.bin", input);
        t.Write("img_0001.qmz", QByteArray(2'000'000, 'z')); // a longer old output is replaced
        ASSERT_EQ(DeflateCompressFile(in, t.File("img_0001.qmz")), 0) << size;
        const QByteArray out = t.Read("img_0001.qmz");
        ASSERT_GE(out.size(), 4);
        const auto* tail = reinterpret_cast<const std::uint8_t*>(out.constData() + out.size() - 4);
        const uLong crc =
            crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(input.constData()),
                  static_cast<uInt>(input.size()));
        EXPECT_EQ(GetLe32(tail), crc) << size;
        QByteArray inflated;
        // Without its last four bytes the file is a bare deflate stream with no zlib or gzip
        // header, so it needs a raw inflate.
        EXPECT_TRUE(InflateRaw(out.chopped(4), inflated)) << size;
        EXPECT_EQ(inflated, input) << size;
        EXPECT_EQ(t.Read("img_0001.bin"), input); // input untouched
    }
}

TEST(DeflateWithCrc, GivesTheBytesOfTheFileCompressor) {
    // Sizes around the file compressor's 32 KiB reads and far beyond them.
    TempFolder t;
    // 32768 and 98304 = 3 x 32768 end exactly on a read, where the end of the input shows only at
    // the next, empty read.
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(32767), qsizetype(32768),
                           qsizetype(32769), qsizetype(98304), qsizetype(700000)}) {
        const QByteArray input = SampleInput(size);
        const QString in = t.Write("frame.bin", input);
        ASSERT_EQ(DeflateCompressFile(in, t.File("frame.qmz")), 0) << size;
        EXPECT_EQ(DeflateWithCrc(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                 static_cast<std::size_t>(input.size())),
                  t.Read("frame.qmz"))
            << size;
    }
}

TEST(RawDeflater, GivesTheBytesOfTheFileCompressorForEveryInputInTurnAtEitherPace) {
    // One compressor for inputs of differing sizes, a large one after small ones and back, and
    // sizes around the yielding pieces; each input at both paces, yielding first.
    constexpr auto kPiece = static_cast<qsizetype>(kYieldingPieceBytes);
    TempFolder t;
    // Kept for all sizes on purpose: anything left over from one input would change the bytes of
    // the next.
    RawDeflater deflater;
    for (qsizetype size : {qsizetype(24576), qsizetype(0), qsizetype(1), qsizetype(700000),
                           kPiece - 1, kPiece, kPiece + 1, 3 * kPiece, 3 * kPiece + 7,
                           qsizetype(24576), qsizetype(32769)}) {
        const QByteArray input = SampleInput(size);
        const QString in = t.Write("frame.bin", input);
        ASSERT_EQ(DeflateCompressFile(in, t.File("frame.qmz")), 0) << size;
        const QByteArray expected = t.Read("frame.qmz");
        // The pace may change only how the input is fed, not the result. Cutting it into pieces
        // must not add block ends to the stream.
        for (const CompressPace pace : {CompressPace::Yielding, CompressPace::AtOnce}) {
            EXPECT_EQ(deflater.Compress(reinterpret_cast<const std::uint8_t*>(input.constData()),
                                        static_cast<std::size_t>(input.size()), pace),
                      expected)
                << size << (pace == CompressPace::Yielding ? " yielding" : " at once");
        }
    }
}

TEST(DeflateCompressFile, EmptyInputGivesAnEmptyStreamAndZeroCrc) {
    TempFolder t;
    const QString in = t.Write("empty.bin", {});
    ASSERT_EQ(DeflateCompressFile(in, t.File("empty.qmz")), 0);
    const QByteArray out = t.Read("empty.qmz");
    // Even empty input gives a final deflate block, so the file is longer than its CRC, which is 0
    // for no bytes.
    ASSERT_GT(out.size(), 4);
    EXPECT_EQ(out.right(4), QByteArray(4, '\0'));
    QByteArray inflated;
    EXPECT_TRUE(InflateRaw(out.chopped(4), inflated));
    EXPECT_TRUE(inflated.isEmpty());
}

TEST(DeflateCompressFile, FailsWithoutTouchingFiles) {
    TempFolder t;
    const QString in = t.Write("frame.bin", "pixels");
    // Using one path for both must be refused before the output is opened, as opening it for
    // writing would empty the input.
    EXPECT_EQ(DeflateCompressFile(in, in), -1);
    EXPECT_EQ(t.Read("frame.bin"), "pixels");
    // The input is opened before the output is created, so a missing input leaves no empty output
    // file.
    EXPECT_EQ(DeflateCompressFile(t.File("missing.bin"), t.File("out.qmz")), -1);
    EXPECT_FALSE(QFile::exists(t.File("out.qmz")));
    EXPECT_EQ(DeflateCompressFile(in, t.File("no/folder/out.qmz")), -1);
}

TEST(DeflateCompressFile, FullDiskIsAFailure) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    TempFolder t;
    const QString in = t.Write("frame.bin", SampleInput(100000));
    // /dev/full can be opened, but each write to it fails for lack of space. This reaches the
    // write errors, which a missing folder does not.
    EXPECT_EQ(DeflateCompressFile(in, "/dev/full"), -1);
}

} // namespace
