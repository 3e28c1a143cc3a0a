/*
 * Runs the access-unit scanner over a whole stream in memory and collects the lengths it reports,
 * so tests can compare the results of different splits. Both scans feed consecutive blocks and
 * call Finish once after the last one.
 */
#pragma once

#include "accessunitscanner.h"
#include "lengthlist.h"
#include "windowscan.h"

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
        // The last block is cut to what is left: 10 bytes in blocks of 4 are fed as 4, 4 and 2.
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
    // The same seed gives the same splits, so a failing case can be repeated.
    std::mt19937_64 rng(seed);
    std::size_t offset = 0;
    while (offset < stream.size()) {
        // A size of 0 feeds an empty block and leaves offset alone; maxBlock must be at least 1
        // for the loop to advance.
        const std::size_t size =
            std::min<std::size_t>(rng() % (maxBlock + 1), stream.size() - offset);
        scanner.Feed(stream.subspan(offset, size));
        offset += size;
    }
    scanner.Finish();
    return lengths;
}

inline std::uint64_t Sum(const Lengths& lengths) {
    std::uint64_t sum = 0;
    for (std::uint64_t length : lengths) {
        sum += length;
    }
    return sum;
}

} // namespace nalspan_test
