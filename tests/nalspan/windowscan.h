#pragma once

// The window algorithm, kept as it was first written, to check the single-pass scanner
// against: every access unit is found by reading one window of 1,843,200 bytes that begins
// at the unit's first byte; a short read gets the end marker 00 00 00 01 05 80 behind its
// data, and the scan runs over the whole window, bytes left from earlier reads included.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace nalspan_test {

inline constexpr std::size_t kWindowSize = 1843200;
inline constexpr std::array<std::uint8_t, 6> kEndMarker{0x00, 0x00, 0x00, 0x01, 0x05, 0x80};

// Where the algorithm stops having a defined result.
enum class WindowStop {
    None,         // every unit was found; the list is complete
    RanOffWindow, // no end inside the window: a unit longer than the window, or an empty input
    StaleLength,  // the end was found past the data, in bytes left from an earlier read
};

struct WindowScanResult {
    std::vector<std::uint64_t> lengths; // the lengths written while the result is defined
    WindowStop stop = WindowStop::None;
    std::size_t stopWindowBytes = 0; // bytes read into the window where it stopped
};

// readAt(offset, destination, maximum) reads up to maximum bytes at offset and returns the count.
template <class ReadAt>
WindowScanResult RunWindowScan(ReadAt&& readAt, std::uint64_t fileSize,
                               std::size_t windowSize = kWindowSize) {
    WindowScanResult result;
    // Aligned to a cache line: the system copies into such memory several times faster, and
    // the comparison with the single-pass tool should not hang on where malloc puts it.
    constexpr std::size_t kAlignment = 64;
    std::vector<std::uint8_t> storage(windowSize + 5 + kAlignment, 0);
    std::uint8_t* const w =
        storage.data() +
        (kAlignment - reinterpret_cast<std::uintptr_t>(storage.data()) % kAlignment) % kAlignment;
    std::uint64_t total = 0;
    std::int64_t remaining = static_cast<std::int64_t>(fileSize);
    do {
        bool started = false;
        const std::size_t n = readAt(total, w, windowSize);
        if (n < windowSize) {
            std::memcpy(w + n, kEndMarker.data(), kEndMarker.size());
        }
        bool found = false;
        std::size_t length = 0;
        for (std::size_t i = 0; i < windowSize; ++i) {
            if (w[i] == 0 && w[i + 1] == 0 && w[i + 2] == 0 && w[i + 3] == 1) {
                const unsigned type = w[i + 4] & 0x0Fu;
                const bool first = (w[i + 5] & 0x80) != 0;
                if (started) {
                    if (first && (type == 1 || type == 5 || type == 8)) {
                        length = i;
                        found = true;
                        break;
                    }
                } else if (first && (type == 1 || type == 5)) {
                    started = true;
                }
            }
        }
        if (!found || (n < windowSize && length > n)) {
            result.stop = found ? WindowStop::StaleLength : WindowStop::RanOffWindow;
            result.stopWindowBytes = n;
            return result;
        }
        result.lengths.push_back(length);
        total += length;
        remaining -= static_cast<std::int64_t>(length);
    } while (remaining > 0);
    return result;
}

inline WindowScanResult RunWindowScanOnBytes(const std::vector<std::uint8_t>& stream,
                                             std::size_t windowSize = kWindowSize) {
    auto readAt = [&stream](std::uint64_t offset, std::uint8_t* destination, std::size_t maximum) {
        const std::size_t available =
            offset < stream.size() ? stream.size() - static_cast<std::size_t>(offset) : 0;
        const std::size_t n = available < maximum ? available : maximum;
        if (n > 0) {
            std::memcpy(destination, stream.data() + offset, n);
        }
        return n;
    };
    return RunWindowScan(readAt, stream.size(), windowSize);
}

// Reads the file the way the tool did: seek to the unit's offset, read one window.
inline WindowScanResult RunWindowScanOnFile(std::FILE* file, std::uint64_t fileSize,
                                            std::size_t windowSize = kWindowSize) {
    auto readAt = [file](std::uint64_t offset, std::uint8_t* destination, std::size_t maximum) {
        if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
            return std::size_t{0};
        }
        return std::fread(destination, 1, maximum, file);
    };
    return RunWindowScan(readAt, fileSize, windowSize);
}

// Empty when the single-pass lengths agree with the window algorithm wherever that has a
// defined result; otherwise what differs. Where it has none, the single-pass unit there must be
// one the window cannot hold (the end lies beyond offset windowSize - 6, where the algorithm
// no longer sees all six bytes of a start code), or the unit left open at the end of the data,
// which then ends with the data.
inline std::string WindowScanDisagreement(const std::vector<std::uint8_t>& stream,
                                          const std::vector<std::uint64_t>& lengths,
                                          std::size_t windowSize = kWindowSize) {
    const WindowScanResult window = RunWindowScanOnBytes(stream, windowSize);
    const std::size_t k = window.lengths.size();
    auto number = [](std::uint64_t value) { return std::to_string(value); };
    if (k > lengths.size()) {
        return "the window algorithm has " + number(k) + " units, the scanner " +
               number(lengths.size());
    }
    for (std::size_t i = 0; i < k; ++i) {
        if (window.lengths[i] != lengths[i]) {
            return "unit " + number(i) + ": window algorithm " + number(window.lengths[i]) +
                   ", scanner " + number(lengths[i]);
        }
    }
    if (window.stop == WindowStop::None) {
        return k == lengths.size()
                   ? ""
                   : "the scanner has " + number(lengths.size() - k) + " more units";
    }
    if (stream.empty()) {
        return lengths.empty() ? "" : "units from empty data";
    }
    if (k == lengths.size()) {
        return "the scanner has no unit " + number(k);
    }
    if (window.stop == WindowStop::RanOffWindow && window.stopWindowBytes == windowSize) {
        return lengths[k] + 6 > windowSize
                   ? ""
                   : "unit " + number(k) + " of " + number(lengths[k]) + " bytes fits the window";
    }
    if (k + 1 != lengths.size() || lengths[k] != window.stopWindowBytes) {
        return "the open unit " + number(k) + " should be the last and hold the " +
               number(window.stopWindowBytes) + " remaining bytes";
    }
    return "";
}

} // namespace nalspan_test
