// Random bytes through the single-pass scanner: whatever the input and however it is split
// into blocks, the lengths add up to the input, none is zero, and they agree with the window
// algorithm wherever that has a defined result.
//
// The first input byte picks the window size for the comparison and how the rest is split into
// blocks; the rest is the stream. On inputs shorter than itself every window behaves like the
// full 1,843,200 bytes (each read is short and gets the end marker), which the unit tests use;
// small windows here make units longer than the window, full reads and stale bytes common.

#include "accessunitscanner.h"
#include "windowscan.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using nalspan_test::WindowScanDisagreement;

constexpr std::array<std::size_t, 8> kWindowSizes{1, 6, 7, 16, 64, 256, 1024, 8192};

std::vector<std::uint64_t> Scan(std::span<const std::uint8_t> stream, std::uint32_t splitSeed) {
    std::vector<std::uint64_t> lengths;
    nalspan::AccessUnitScanner scanner(
        [&lengths](std::uint64_t length) { lengths.push_back(length); });
    std::uint32_t state = splitSeed * 2654435761u + 1;
    std::size_t offset = 0;
    while (offset < stream.size()) {
        std::size_t block = stream.size() - offset;
        if (splitSeed != 0) {
            state = state * 1664525u + 1013904223u;
            block = std::min<std::size_t>(block, (state >> 24) % (splitSeed % 23 + 2));
        }
        scanner.Feed(stream.subspan(offset, block));
        offset += block;
    }
    scanner.Finish();
    return lengths;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "nalspan_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t config = data[0];
    const std::vector<std::uint8_t> stream(data + 1, data + size);
    const std::vector<std::uint64_t> whole = Scan(stream, 0);
    if (Scan(stream, config >> 3) != whole) {
        Fail("the lengths depend on how the data is split");
    }
    std::uint64_t sum = 0;
    for (std::uint64_t length : whole) {
        if (length == 0) {
            Fail("a zero length");
        }
        sum += length;
    }
    if (sum != stream.size()) {
        Fail("the lengths do not add up to the input");
    }
    const std::string disagreement =
        WindowScanDisagreement(stream, whole, kWindowSizes[config & 7]);
    if (!disagreement.empty()) {
        Fail(disagreement.c_str());
    }
    return 0;
}
