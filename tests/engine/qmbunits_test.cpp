#include "engine/writers/qmbunits.h"

#include "engine/base/boardrandom.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lengths = std::vector<std::uint32_t>;

TEST(ParseUnitLengths, TakesOneLeadingIntegerPerNonEmptyLine) {
    const struct {
        const char* text;
        Lengths lengths;
        std::uint32_t max;
    } cases[] = {
        {"", {}, 0},
        {"\n\n", {}, 0},
        {"100\n\n200\n", {100, 200}, 200},
        {"100\r\n200\r\n", {100, 200}, 200},  // a list written in text mode on Windows
        {"7\n0\n5", {7, 0, 5}, 7},            // 0 is an entry; no final line end
        {"12abc\nxyz\n 9\n", {12, 0, 9}, 12}, // leading integer, 0 when there is none
        {"70000\n4\n", {70000, 4}, 70000},
        {"4294967295\n1\n", {4294967295u, 1}, 4294967295u}, // unsigned comparison
    };
    for (const auto& c : cases) {
        const UnitLengths units = ParseUnitLengths(c.text);
        EXPECT_EQ(units.lengths, c.lengths) << c.text;
        EXPECT_EQ(units.maxLength, c.max) << c.text;
        std::uint64_t total = 0;
        for (auto l : c.lengths) {
            total += l;
        }
        EXPECT_EQ(units.total, total) << c.text;
    }
}

TEST(ReadUnitLengths, MissingListIsEmpty) {
    TempFolder t;
    EXPECT_TRUE(ReadUnitLengths(t.File("missing.txt")).lengths.empty());
    t.Write("clip.txt", "3\n4\n");
    EXPECT_EQ(ReadUnitLengths(t.File("clip.txt")).lengths, (Lengths{3, 4}));
}

// The four bytes that replace a start code: r2 low, r2 high, r1 low, r1 high.
QByteArray Replacement(BoardRandom& random) {
    const std::uint16_t r1 = random.Next();
    const std::uint16_t r2 = random.Next();
    const char bytes[] = {char(r2 & 0xff), char(r2 >> 8), char(r1 & 0xff), char(r1 >> 8)};
    return QByteArray(bytes, 4);
}

TEST(ReplaceStartCodes, OverwritesTheFirstFourBytesOfEachUnitWithTwoDrawnValues) {
    const QByteArray original = QByteArray::fromHex("00000001aabbccdd"
                                                    "0000000111"
                                                    "00000001223344");
    QByteArray stream = original;
    BoardRandom random(99);
    ReplaceStartCodes(stream, {8, 5, 7}, random);

    BoardRandom reference(99);
    QByteArray expected = original;
    expected.replace(0, 4, Replacement(reference));
    expected.replace(8, 4, Replacement(reference));
    expected.replace(13, 4, Replacement(reference));
    EXPECT_EQ(stream.toHex(), expected.toHex());
    EXPECT_EQ(random.Next(), reference.Next());
}

TEST(ReplaceStartCodes, ZeroLengthRewritesTheSameOffsetAndShortTailIsLeftAlone) {
    const QByteArray original = QByteArray::fromHex("00000001aabbccdd000001");
    QByteArray stream = original;
    BoardRandom random(5);
    // Unit 1 has length 0, so unit 2 starts at the same offset; the last unit (3 bytes at 8)
    // has no room for four bytes but still draws its two values.
    ReplaceStartCodes(stream, {0, 8, 3}, random);

    BoardRandom reference(5);
    Replacement(reference); // overwritten again by the next unit
    QByteArray expected = original;
    expected.replace(0, 4, Replacement(reference));
    Replacement(reference);
    EXPECT_EQ(stream.toHex(), expected.toHex());
    EXPECT_EQ(random.Next(), reference.Next());
}

} // namespace

// The writer copies the stream in parts; any split gives the bytes of the whole-stream
// replacement, with short and empty units and writes that reach across a part's end.
TEST(ApplyStartCodeWrites, AnySplitIntoPartsGivesTheWholeStreamsBytes) {
    QByteArray stream;
    for (int i = 0; i < 64; ++i) {
        stream.append(static_cast<char>(i * 7 + 1));
    }
    const std::vector<std::uint32_t> lengths{10, 2, 0, 9, 1, 13, 27, 2};
    QByteArray whole = stream;
    BoardRandom reference(11);
    ReplaceStartCodes(whole, lengths, reference);
    ASSERT_NE(whole, stream);
    for (const qint64 partBytes : {1, 2, 3, 5, 11, 64, 100}) {
        SCOPED_TRACE(partBytes);
        BoardRandom random(11);
        const std::vector<StartCodeWrite> writes =
            StartCodeWrites(lengths, static_cast<std::uint64_t>(stream.size()), random);
        QByteArray parts;
        std::size_t next = 0;
        for (qint64 at = 0; at < stream.size(); at += partBytes) {
            QByteArray part = stream.mid(at, partBytes);
            ApplyStartCodeWrites(part.data(), part.size(), static_cast<std::uint64_t>(at), writes,
                                 next);
            parts += part;
        }
        EXPECT_EQ(parts, whole);
    }
}
