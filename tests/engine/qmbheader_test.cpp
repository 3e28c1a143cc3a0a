/*
 * Pins the byte layout of the 64-byte .qmb header and of the unit length table behind it. Expected
 * fields are spelled out as literal bytes, and only the checksums are computed. What follows the
 * checksums is random filler, so the tests either cut it off or reproduce it with a second
 * BoardRandom of the same seed. The data offset is checked in three places that must agree:
 * QmbDataOffset, the table's size and the header field.
 */
#include "engine/writers/qmbheader.h"

#include "engine/base/boardrandom.h"
#include "engine/base/bytes.h"
#include "engine/base/crc16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts the filler off: 34 bytes remain for QMB2, and 36 for QMC1 with its check word. n must not
// exceed the header's 64 bytes.
Bytes Prefix(const QmbHeader& h, std::size_t n) {
    return Bytes(h.begin(), h.begin() + n);
}

// The 32 field bytes as written out by hand, then the CRC (and for QMC1 the check word).
Bytes WithChecks(Bytes fields, bool qmc1) {
    // Taken before anything is appended, so it covers the 32 field bytes and not itself. Both
    // words are stored low byte first.
    const std::uint16_t crc = Crc16Xmodem(fields.data(), fields.size());
    fields.push_back(crc & 0xff);
    fields.push_back(crc >> 8);
    if (qmc1) {
        const std::uint16_t check = crc ^ kQmc1HeaderCheckMask;
        fields.push_back(check & 0xff);
        fields.push_back(check >> 8);
    }
    return fields;
}

TEST(QmbHeader, BoardOf8x4ModulesOf16PixelsGivesTheQmb2Fields) {
    QmbHeaderValues v;
    v.imageWidth = 128;
    v.imageHeight = 64;
    v.fps = 30;
    v.unitCount = 8;
    v.maxUnitBytes = 5000;
    BoardRandom random(7);
    const QmbHeader h = BuildQmbHeader(v, random);

    const Bytes expected = WithChecks(
        {
            'Q',  'M',  'B',  '2',  // magic
            0x80, 0x00, 0x40, 0x00, // 128 x 64
            0x00, 0x60, 0x00, 0x00, // 128 * 64 * 3 = 24576
            0x08, 0x00, 0x00, 0x00, // frameTotal
            0x3c, 0x00, 0x40, 0x00, // 1800 / 30 = 60, table at 64
            0x50, 0x00, 0x00, 0x00, // dataOffset 80
            0x88, 0x13, 0x00, 0x00, // maxUnitBytes 5000
            0x00, 0x00, 0x00, 0x00, // reserved
        },
        false);
    EXPECT_EQ(Prefix(h, 34), expected);
}

TEST(QmbHeader, OddBoardIsEncodedEvenAndQmc1MovesTheFrameTotal) {
    // 3 x 1 modules of 15 x 15: 45 x 15, encoded at 46 x 16.
    QmbHeaderValues v;
    // QMC1 swaps two fields: the frame total moves from byte 12 to byte 28, and the reserved word
    // takes its place.
    v.qmc1 = true;
    v.imageWidth = 45;
    v.imageHeight = 15;
    v.fps = 24;
    v.unitCount = 1;
    // Too large for 16 bits, so it shows that the header keeps the full length where a table entry
    // would be cut.
    v.maxUnitBytes = 70000;
    BoardRandom random(7);
    const QmbHeader h = BuildQmbHeader(v, random);

    const Bytes expected = WithChecks(
        {
            'Q',  'M',  'C',  '1',  // magic
            0x2d, 0x00, 0x0f, 0x00, // 45 x 15
            0xa0, 0x08, 0x00, 0x00, // 46 * 16 * 3 = 2208
            0x00, 0x00, 0x00, 0x00, // reserved in QMC1
            0x4b, 0x00, 0x40, 0x00, // 1800 / 24 = 75
            0x50, 0x00, 0x00, 0x00, // dataOffset 80
            0x70, 0x11, 0x01, 0x00, // maxUnitBytes 70000, full width
            0x01, 0x00, 0x00, 0x00, // frameTotal
        },
        true);
    EXPECT_EQ(Prefix(h, 36), expected);
}

// The division truncates: 1800 / 16 is 112.5 and gives 112. The other rates in the table divide
// evenly.
TEST(QmbHeader, FramePeriodIs1800OverTheFrameRate) {
    const struct {
        int fps;
        std::uint16_t period;
    } cases[] = {{50, 36}, {30, 60}, {24, 75}, {16, 112}, {10, 180}, {25, 72}, {1, 1800}};
    for (const auto& c : cases) {
        QmbHeaderValues v;
        v.fps = c.fps;
        BoardRandom random(1);
        EXPECT_EQ(GetLe16(BuildQmbHeader(v, random).data() + 16), c.period) << c.fps;
    }
}

TEST(QmbHeader, FillerIsTheFirst32DrawnWordsBehindTheFields) {
    for (bool qmc1 : {false, true}) {
        QmbHeaderValues v;
        v.qmc1 = qmc1;
        v.imageWidth = 128;
        v.imageHeight = 64;
        BoardRandom random(1234);
        const QmbHeader h = BuildQmbHeader(v, random);

        // The same seed gives the same sequence. The fill covers all 64 bytes, and the fields lie
        // over its start, so the filler behind them matches the fill at the same positions and
        // does not begin with the first word drawn.
        BoardRandom reference(1234);
        std::uint8_t fill[64];
        reference.FillHeader(fill);
        const std::size_t fieldsEnd = qmc1 ? 36 : 34;
        EXPECT_EQ(Bytes(h.begin() + fieldsEnd, h.end()), Bytes(fill + fieldsEnd, fill + 64))
            << qmc1;
        // Both generators have drawn the same 32 values.
        EXPECT_EQ(random.Next(), reference.Next());
    }
}

// The CRC covers only the 32 field bytes, so different filler leaves it and the check word
// unchanged.
TEST(QmbHeader, TwoRunsDifferOnlyInTheFiller) {
    QmbHeaderValues v;
    v.qmc1 = true;
    v.imageWidth = 45;
    v.imageHeight = 15;
    v.unitCount = 9;
    BoardRandom a(1);
    BoardRandom b(2);
    const QmbHeader ha = BuildQmbHeader(v, a);
    const QmbHeader hb = BuildQmbHeader(v, b);
    EXPECT_EQ(Prefix(ha, 36), Prefix(hb, 36));
    EXPECT_NE(Bytes(ha.begin() + 36, ha.end()), Bytes(hb.begin() + 36, hb.end()));
}

// Entries take 2 bytes each behind the 64-byte header, and the end is rounded up to a multiple of
// 16. Nine units end at 82, so the data starts at 96 after 14 zero bytes; eight end at 80 and need
// none.
TEST(QmbTable, DataOffsetPadsTheTableTo16Bytes) {
    const struct {
        std::uint32_t count;
        std::uint32_t dataOffset;
        int zeroBytes;
    } cases[] = {{0, 64, 0}, {1, 80, 14}, {8, 80, 0}, {9, 96, 14}};
    for (const auto& c : cases) {
        // Neither byte of 0x1234 is zero, so an entry cannot be mistaken for padding.
        const std::vector<std::uint32_t> lengths(c.count, 0x1234);
        EXPECT_EQ(QmbDataOffset(c.count), c.dataOffset) << c.count;
        const QByteArray table = BuildQmbTable(lengths);
        ASSERT_EQ(table.size(), c.dataOffset - 64) << c.count;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(GetLe16(reinterpret_cast<const std::uint8_t*>(table.constData()) + 2 * i),
                      0x1234);
        }
        EXPECT_EQ(table.right(c.zeroBytes), QByteArray(c.zeroBytes, '\0')) << c.count;

        QmbHeaderValues v;
        v.unitCount = c.count;
        BoardRandom random(1);
        // The header works out its own offset from unitCount, and a reader finds the stream by it,
        // so it has to match the table really written.
        EXPECT_EQ(GetLe32(BuildQmbHeader(v, random).data() + 20), c.dataOffset) << c.count;
    }
}

// 70000 - 65536 leaves 4464, and 65536 itself leaves 0, so a stored 0 can stand for a unit that is
// not empty. 65535 is the largest length kept whole.
TEST(QmbTable, KeepsTheLow16BitsOfALongUnit) {
    const QByteArray table = BuildQmbTable({70000, 65536, 65535});
    const auto* at = reinterpret_cast<const std::uint8_t*>(table.constData());
    EXPECT_EQ(GetLe16(at), 4464);
    EXPECT_EQ(GetLe16(at + 2), 0);
    EXPECT_EQ(GetLe16(at + 4), 65535);
}

} // namespace
