/*
 * Checks that the scanner cuts an H.264 byte stream into the right access-unit lengths. Small
 * streams are built NAL by NAL, and the offsets returned by the writer give the expected lengths,
 * which must add up to the whole stream. In these cases a unit's picture starts at a first slice
 * behind a four-byte start code. Once it has started, the next such slice or a PPS with id 0 ends
 * the unit. Each stream is scanned whole and again in many block sizes, since the result must not
 * depend on how the data is fed.
 */
#include "accessunitscanner.h"
#include "scanhelpers.h"
#include "streamgen.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace nalspan_test {
namespace {

// A stream and the length of each of its units in order; the lengths leave no byte out.
struct Fixture {
    std::vector<std::uint8_t> bytes;
    Lengths expected;
};

struct BoundaryCase {
    std::string name;
    // Builds the stream when the test runs, so the parameter list holds only recipes and not the
    // data.
    std::function<Fixture()> build;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundaryCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const BoundaryCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case builds a small stream and the lengths the access-unit rule gives it, worked out
// from the offsets of the start codes that begin units.
std::vector<BoundaryCase> BoundaryCases() {
    return {
        {"ParameterSetsRepeatedBeforeIdr",
         [] {
             AnnexBWriter w;
             w.Nal(kSps, true);
             w.Nal(kPps, true);
             w.Nal(kSei, true);
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kSps, true); // tail of the P unit
             // The PPS ends the P unit but starts no picture, so the IDR slice after it joins the
             // same unit: p2 - pps2 covers both. The SPS before it still counts to the P unit, p1
             // to pps2.
             const auto pps2 = w.Nal(kPps, true);
             w.Nal(kIdrSlice, true);
             const auto p2 = w.Nal(kNonIdrSlice, true);
             w.Nal(kSps, true);
             const auto pps3 = w.Nal(kPps, true);
             w.Nal(kIdrSlice, true);
             // Read before Take(), because a braced list is evaluated left to right and the stream
             // would be taken before the lengths are worked out.
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, pps2 - p1, p2 - pps2, pps3 - p2, end - pps3}};
         }},
        {"OnlyTheFirstSliceOfAPictureStartsIt",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             // With false the slice is not the first of its picture, so it extends the current
             // unit even behind a four-byte start code.
             w.Nal(kIdrSlice, false);
             w.Nal(kIdrSlice, false);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kNonIdrSlice, false);
             const auto p2 = w.Nal(kNonIdrSlice, true);
             w.Nal(kNonIdrSlice, false);
             w.Nal(kNonIdrSlice, false);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, p2 - p1, end - p2}};
         }},
        {"ThreeByteStartCodeIsNoBoundary",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kNonIdrSlice, true, 16, 3); // joined to the picture before it
             const auto p3 = w.Nal(kNonIdrSlice, true);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, p3 - p1, end - p3}};
         }},
        {"PpsWithNonZeroIdDoesNotEndAUnit",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kSps, true);
             // With false the PPS has a non-zero id, so it and the SPS before it stay in the P
             // unit, which runs on to the IDR slice.
             w.Nal(kPps, false);
             const auto idr = w.Nal(kIdrSlice, true);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, idr - p1, end - idr}};
         }},
        {"TypeIsTheLowFourBitsOfTheHeader",
         [] {
             AnnexBWriter w;
             w.Nal(0x25, true);                // IDR slice, nal_ref_idc 1
             const auto b = w.Nal(0x21, true); // non-IDR slice, nal_ref_idc 1
             // 0x15 is 0001 0101: the low five bits give 21, the low four give 5, so it counts as
             // an IDR slice and begins a unit.
             const auto c = w.Nal(0x15, true); // type 21 reads as 5
             const auto d = w.Nal(0x18, true); // type 24 reads as 8: ends, does not start
             w.Nal(0x6D, true);                // type 13: neither
             // The unit opened at d has no picture yet, so this slice starts its picture instead
             // of ending it. The last length, end - d, therefore covers all three NALs.
             w.Nal(0x11, true);                // type 17 reads as 1: starts
             const auto end = w.Size();
             return Fixture{w.Take(), {b, c - b, d - c, end - d}};
         }},
        {"BytesBeforeTheFirstPictureBelongToTheFirstUnit",
         [] {
             AnnexBWriter w;
             // The 37 bytes need no special term in the expected lengths: p1 is an offset from the
             // start of the stream and already includes them.
             w.Filler(37);
             w.Nal(kSei, true);
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, end - p1}};
         }},
        {"SeiDelimiterAndOtherTypesNeverEndAUnit",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kSei, true);
             w.Nal(kAccessUnitDelimiter, true);
             w.Nal(kSps, true);
             w.Nal(0x0C, true); // filler data
             const auto p2 = w.Nal(kNonIdrSlice, true);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, p2 - p1, end - p2}};
         }},
        {"ExtraZeroBeforeAStartCodeBelongsToTheUnitBefore",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             // Six bytes, 00 00 00 00 00 01, now stand before the slice header. Only the last four
             // are its start code, so p2 lies behind the two extra zeros and they lengthen the
             // unit before.
             w.Raw({0x00, 0x00});
             const auto p2 = w.Nal(kNonIdrSlice, true);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, p2 - p1, end - p2}};
         }},
        {"StreamEndingRightAfterAStartCode",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             // No header byte follows, so there is no type to judge and the four bytes stay in the
             // last unit.
             w.Raw({0x00, 0x00, 0x00, 0x01});
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, end - p1}};
         }},
        {"StreamEndingRightAfterASliceHeaderByte",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             // The type is known but not whether this is a first slice, which needs one more byte.
             // Undecided at the end of the data, the five bytes stay in the last unit.
             w.Raw({0x00, 0x00, 0x00, 0x01, kIdrSlice});
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, end - p1}};
         }},
        {"StreamEndingRightAfterTheFirstSliceByte",
         [] {
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             // 0x9A begins with a 1 bit, the Exp-Golomb code for 0, so the slice starts at
             // macroblock 0 and begins a picture. Its unit is just 4 + 1 + 1 = 6 bytes.
             const auto last = w.Raw({0x00, 0x00, 0x00, 0x01, kNonIdrSlice, 0x9A});
             return Fixture{w.Take(), {p1, last - p1, 6}};
         }},
        {"OneAccessUnitIsTheWholeFile",
         [] {
             AnnexBWriter w;
             w.Nal(kSps, true);
             // No picture has started yet, so this PPS ends nothing and the parameter sets belong
             // to the unit of the picture after them.
             w.Nal(kPps, true);
             w.Nal(kIdrSlice, true);
             w.Nal(kIdrSlice, false);
             const auto end = w.Size();
             return Fixture{w.Take(), {end}};
         }},
        {"UnitThatNeverStartsEndsAtTheEndOfTheFile",
         [] {
             // The layout libx264 leaves after an odd number of pictures.
             AnnexBWriter w;
             w.Nal(kIdrSlice, true);
             const auto p1 = w.Nal(kNonIdrSlice, true);
             w.Nal(kSps, true);
             const auto pps = w.Nal(kPps, true);
             // The PPS has already ended the P unit, and a slice behind a three-byte start code
             // does not start a picture. The unit from pps therefore stays open until the data
             // ends.
             w.Nal(kIdrSlice, true, 40, 3);
             const auto end = w.Size();
             return Fixture{w.Take(), {p1, pps - p1, end - pps}};
         }},
        {"DataWithoutAPictureIsOneUnit",
         [] {
             AnnexBWriter w;
             w.Nal(kSps, true);
             w.Nal(kPps, true);
             w.Nal(kSei, true);
             // A PPS ends a unit only after its picture has started, so without any slice
             // everything up to the end is one unit.
             const auto end = w.Size();
             return Fixture{w.Take(), {end}};
         }},
    };
}

class NalspanBoundaryRule : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(NalspanBoundaryRule, GivesTheExpectedLengthsHoweverTheDataIsSplit) {
    const Fixture fixture = GetParam().build();
    // Guards the hand-made expectation itself: a wrong offset in a case fails here and not as a
    // scanner error.
    ASSERT_EQ(Sum(fixture.expected), fixture.bytes.size());
    EXPECT_EQ(ScanInBlocks(fixture.bytes), fixture.expected);
    // A boundary takes up to six bytes to recognise: four of start code, the header and the first
    // slice byte. The sizes from 1 to 7 split that sequence at each possible place.
    for (std::size_t block : {1, 2, 3, 4, 5, 6, 7, 11, 64}) {
        EXPECT_EQ(ScanInBlocks(fixture.bytes, block), fixture.expected) << "blocks of " << block;
    }
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        EXPECT_EQ(ScanInRandomBlocks(fixture.bytes, seed, 9), fixture.expected) << "seed " << seed;
    }
    EXPECT_EQ(WindowScanDisagreement(fixture.bytes, fixture.expected), "");
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NalspanBoundaryRule, ::testing::ValuesIn(BoundaryCases()),
                         [](const auto& info) { return info.param.name; });

TEST(NalspanScanner, NoDataGivesNoUnit) {
    Lengths lengths;
    nalspan::AccessUnitScanner scanner(
        [&lengths](std::uint64_t length) { lengths.push_back(length); });
    // Finishing without data must report nothing, not a unit of length 0.
    scanner.Feed({});
    scanner.Finish();
    EXPECT_TRUE(lengths.empty());
}

TEST(NalspanScanner, StartsAfreshAfterFinish) {
    AnnexBWriter first;
    first.Nal(kIdrSlice, true);
    const auto p1 = first.Nal(kNonIdrSlice, true);
    const auto firstEnd = first.Size();
    AnnexBWriter second(7);
    second.Nal(kPps, true);
    // This slice has a three-byte start code, so the second stream never starts a picture and is
    // one unit. A picture state left over from the first stream would let the PPS end a unit here.
    second.Nal(kIdrSlice, true, 100, 3);
    const auto secondEnd = second.Size();

    Lengths lengths;
    nalspan::AccessUnitScanner scanner(
        [&lengths](std::uint64_t length) { lengths.push_back(length); });
    scanner.Feed(first.Bytes());
    scanner.Finish();
    scanner.Feed(second.Bytes());
    scanner.Finish();
    // The last length is counted from the start of the second stream, so Finish() must also reset
    // the position.
    EXPECT_EQ(lengths, (Lengths{p1, firstEnd - p1, secondEnd}));
}

TEST(NalspanScanner, UnitLongerThanTheWindowKeepsItsTrueLength) {
    AnnexBWriter w;
    w.Nal(kSps, true);
    w.Nal(kPps, true);
    // One slice larger than the window, so the next boundary is out of reach of the window in
    // which the unit began.
    w.Nal(kIdrSlice, true, kWindowSize + 150000);
    const auto p1 = w.Nal(kNonIdrSlice, true, 3000);
    const auto p2 = w.Nal(kNonIdrSlice, true, 3000);
    const auto end = w.Size();
    const Lengths expected{p1, p2 - p1, end - p2};
    // Keeps the test meaningful: if the window constant or the writer changed, a first unit that
    // fits would no longer test this.
    ASSERT_GT(expected[0], kWindowSize);
    EXPECT_EQ(ScanInBlocks(w.Bytes()), expected);
    EXPECT_EQ(ScanInBlocks(w.Bytes(), 65536), expected);
    EXPECT_EQ(WindowScanDisagreement(w.Bytes(), expected), "");
}

} // namespace
} // namespace nalspan_test
