#pragma once

#include "accessunitscanner.h"
#include "lengthlist.h"
#include "windowscan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace nalspan_test {

// Feeds the stream to the scanner in blocks of blockSize bytes (0: all at once).
inline Lengths ScanInBlocks(std::span<const std::uint8_t> stream, std::size_t blockSize = 0) {
    Lengths lengths;
    nalspan::AccessUnitScanner scanner(
        [&lengths](std::uint64_t length) { lengths.push_back(length); });
    const std::size_t step = blockSize == 0 ? std::max<std::size_t>(stream.size(), 1) : blockSize;
    for (std::size_t offset = 0; offset < stream.size(); offset += step) {
        scanner.Feed(stream.subspan(offset, std::min(step, stream.size() - offset)));
    }
    scanner.Finish();
    return lengths;
}

// Feeds the stream in blocks of random sizes from 0 to maxBlock bytes.
inline Lengths ScanInRandomBlocks(std::span<const std::uint8_t> stream, std::uint64_t seed,
                                  std::size_t maxBlock) {
    Lengths lengths;
    nalspan::AccessUnitScanner scanner(
        [&lengths](std::uint64_t length) { lengths.push_back(length); });
    std::mt19937_64 rng(seed);
    std::size_t offset = 0;
    while (offset < stream.size()) {
        const std::size_t size =
            std::min<std::size_t>(rng() % (maxBlock + 1), stream.size() - offset);
        scanner.Feed(stream.subspan(offset, size));
        offset += size;
    }
    scanner.Finish();
    return lengths;
}

// The scanner's lengths agree with the window algorithm wherever that has a defined result;
// where it has none, the scanner's unit there is one the window cannot hold (longer than the
// window) or the unit left open at the end of the data, which then ends with the data.
inline ::testing::AssertionResult AgreesWithWindowScan(const std::vector<std::uint8_t>& stream,
                                                       const Lengths& lengths,
                                                       std::size_t windowSize = kWindowSize) {
    const WindowScanResult window = RunWindowScanOnBytes(stream, windowSize);
    const std::size_t k = window.lengths.size();
    if (k > lengths.size() ||
        !std::equal(window.lengths.begin(), window.lengths.end(), lengths.begin())) {
        return ::testing::AssertionFailure()
               << "the window algorithm's " << k << " lengths are not a prefix of the scanner's "
               << lengths.size();
    }
    switch (window.stop) {
    case WindowStop::None:
        if (k != lengths.size()) {
            return ::testing::AssertionFailure()
                   << "scanner has " << lengths.size() << " units, the window algorithm " << k;
        }
        return ::testing::AssertionSuccess();
    case WindowStop::RanOffWindow:
        if (stream.empty()) {
            return lengths.empty() ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << "units from empty data";
        }
        if (k >= lengths.size()) {
            return ::testing::AssertionFailure() << "scanner has no unit " << k;
        }
        if (window.stopWindowBytes == windowSize) {
            if (lengths[k] + 6 <= windowSize) {
                return ::testing::AssertionFailure()
                       << "unit " << k << " of " << lengths[k] << " bytes fits the window";
            }
            return ::testing::AssertionSuccess();
        }
        [[fallthrough]];
    case WindowStop::StaleLength:
        if (k + 1 != lengths.size() || lengths[k] != window.stopWindowBytes) {
            return ::testing::AssertionFailure()
                   << "the open unit " << k << " should be the last and hold the "
                   << window.stopWindowBytes << " remaining bytes";
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "unknown stop";
}

inline std::uint64_t Sum(const Lengths& lengths) {
    std::uint64_t sum = 0;
    for (std::uint64_t length : lengths) {
        sum += length;
    }
    return sum;
}

} // namespace nalspan_test
