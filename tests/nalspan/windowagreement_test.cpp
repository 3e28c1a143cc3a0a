// The single-pass scanner against the window algorithm it replaces.

#include "scanhelpers.h"
#include "streamgen.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace nalspan_test {
namespace {

// Compares 400 random streams under a fixed seed, so a failing round number can be reproduced. The
// shapes are unrestricted here, so the window algorithm may stop without a defined result; that is
// why its list goes through WindowScanDisagreement instead of a plain comparison.
TEST(NalspanWindowAgreement, RandomlyShapedStreams) {
    std::mt19937_64 rng(20240601);
    for (int round = 0; round < 400; ++round) {
        const StreamShape shape = RandomShape(rng);
        // The shape and this seed come from one generator, so an added or reordered draw changes
        // all the rounds after it.
        const std::uint64_t seed = rng();
        const std::vector<std::uint8_t> stream = GenerateStream(shape, seed);
        const Lengths lengths = ScanInBlocks(stream);
        // The units must cover the stream without a gap or an overlap, from its first byte to its
        // last. A wrong total ends the test before the comparisons below.
        ASSERT_EQ(Sum(lengths), stream.size()) << "round " << round;
        EXPECT_EQ(ScanInRandomBlocks(stream, seed, 700), lengths) << "round " << round;
        EXPECT_EQ(WindowScanDisagreement(stream, lengths), "") << "round " << round;
    }
}

struct ShapeCase {
    std::string name;
    StreamShape shape;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

// Applies the change to a default StreamShape, so a case spells out just the fields in which it
// differs from the defaults.
StreamShape With(std::function<void(StreamShape&)> change) {
    StreamShape shape;
    change(shape);
    return shape;
}

// Layouts whose last unit has started before the data ends, so that the window algorithm
// has a defined result for the whole stream.
std::vector<ShapeCase> CompleteShapes() {
    return {
        {"ParameterSetsBeforeEveryIdr", StreamShape{}},
        {"IdrBehindThreeByteCodeEvenPictures", With([](StreamShape& s) {
             s.idrBehindThreeByteCode = true;
             s.pictures = 30;
         })},
        {"OnlyTheFirstPictureIsIdr", With([](StreamShape& s) { s.idrEvery = 0; })},
        {"FourSlicesPerPicture", With([](StreamShape& s) { s.slicesPerPicture = 4; })},
        {"ThreeByteCodesInBetween", With([](StreamShape& s) {
             s.threeByteEvery = 3;
             s.pictures = 40;
         })},
        {"ExtraZeroBytesBeforeStartCodes", With([](StreamShape& s) { s.extraZeroEvery = 2; })},
        {"PpsWithNonZeroId", With([](StreamShape& s) {
             s.nonZeroPpsId = true;
             s.idrEvery = 3;
         })},
        {"BytesBeforeTheFirstStartCode", With([](StreamShape& s) { s.leadingFiller = 80; })},
        {"UnescapedPayloads", With([](StreamShape& s) {
             s.escapePayload = false;
             s.minPayload = 400;
         })},
        {"EndsAfterAStartCode", With([](StreamShape& s) { s.tail = StreamTail::StartCode; })},
        {"EndsAfterASliceHeaderByte",
         With([](StreamShape& s) { s.tail = StreamTail::StartCodeAndHeader; })},
        {"EndsWithFiller", With([](StreamShape& s) { s.tail = StreamTail::Filler; })},
        {"OnePicture", With([](StreamShape& s) {
             s.pictures = 1;
             s.slicesPerPicture = 3;
         })},
    };
}

class NalspanCompleteShape : public ::testing::TestWithParam<ShapeCase> {};

// Demands equal lists, which is stricter than WindowScanDisagreement. The stop is asserted first,
// because after an early stop window.lengths holds just the units found before it.
TEST_P(NalspanCompleteShape, GivesTheWindowAlgorithmsWholeList) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const std::vector<std::uint8_t> stream = GenerateStream(GetParam().shape, seed);
        const WindowScanResult window = RunWindowScanOnBytes(stream);
        ASSERT_EQ(window.stop, WindowStop::None) << "seed " << seed;
        EXPECT_EQ(ScanInBlocks(stream), window.lengths) << "seed " << seed;
        EXPECT_EQ(ScanInRandomBlocks(stream, seed, 300), window.lengths) << "seed " << seed;
    }
}

// The returned names become the end of the test names, as in
// Shapes/NalspanCompleteShape.GivesTheWindowAlgorithmsWholeList/OnePicture. They must therefore be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, NalspanCompleteShape, ::testing::ValuesIn(CompleteShapes()),
                         [](const auto& info) { return info.param.name; });

TEST(NalspanWindowAgreement, UnitsStraddlingMultiplesOfTheWindowSize) {
    // About three windows of units from 20 KB to 600 KB: many units cross a multiple of the
    // window size in the file, and the scanner's blocks cross them too.
    StreamShape shape;
    shape.pictures = 24;
    shape.idrEvery = 5;
    shape.slicesPerPicture = 2;
    shape.minPayload = 10000;
    shape.maxPayload = 300000;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const std::vector<std::uint8_t> stream = GenerateStream(shape, seed);
        // The payloads are random, so the size is checked: above 3,686,400 bytes, at least two
        // multiples of the window size lie inside the data.
        ASSERT_GT(stream.size(), 2 * kWindowSize);
        const WindowScanResult window = RunWindowScanOnBytes(stream);
        ASSERT_EQ(window.stop, WindowStop::None);
        EXPECT_EQ(ScanInBlocks(stream, std::size_t{1} << 20), window.lengths);
        EXPECT_EQ(ScanInRandomBlocks(stream, seed, 200000), window.lengths);
    }
}

TEST(NalspanWindowAgreement, UnitsAroundTheWindowSize) {
    // A unit ending at window offset W - 6 or less is found by the window algorithm; one ending
    // later cannot be (its end's header bytes lie outside the window), and the scanner gives
    // its true length.
    const std::vector<std::uint64_t> sizes{kWindowSize - 7, kWindowSize - 6, kWindowSize - 5,
                                           kWindowSize - 1, kWindowSize,     kWindowSize + 1};
    for (std::uint64_t size : sizes) {
        AnnexBWriter w;
        Lengths expected;
        for (int repeat = 0; repeat < 2; ++repeat) {
            const std::size_t start = w.Size();
            w.Nal(kNonIdrSlice, true, 0);
            // Tops the unit up to exactly `size` bytes: it has to end at start + size, and
            // w.Size() is what has been written so far. In the second pass start equals `size`.
            w.Filler(start + size - w.Size());
            expected.push_back(size);
        }
        // The short last unit supplies the start code that ends the second long one. Its own end
        // is the end of the data, which the window algorithm sees through its end marker.
        const std::size_t last = w.Nal(kNonIdrSlice, true, 500);
        expected.push_back(w.Size() - last);
        const Lengths lengths = ScanInBlocks(w.Bytes(), 100000);
        EXPECT_EQ(lengths, expected) << "units of " << size;
        // Sizes from W - 5 up stop the window algorithm at unit 0 with a full window. The
        // disagreement check accepts that because lengths[0] + 6 exceeds W.
        EXPECT_EQ(WindowScanDisagreement(w.Bytes(), lengths), "") << "units of " << size;
        // The next start code begins at offset `size`, and the algorithm tests the byte at size +
        // 5. For W - 6 that is W - 1, the last byte of the window; for W - 5 it is W, just
        // outside.
        const bool windowFindsIt = size + 6 <= kWindowSize;
        EXPECT_EQ(RunWindowScanOnBytes(w.Bytes()).stop == WindowStop::None, windowFindsIt)
            << "units of " << size;
    }
}

} // namespace
} // namespace nalspan_test
