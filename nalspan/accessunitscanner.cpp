#include "accessunitscanner.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nalspan {

namespace {

constexpr bool IsSlice(unsigned type) {
    return type == 1 || type == 5;
}
constexpr bool IsPps(unsigned type) {
    return type == 8;
}

// Start codes are looked for in runs of kRun positions, a run that may hold one in parts of kPart.
constexpr std::size_t kRun = 256;
constexpr std::size_t kPart = kRun / 4;

// Whether one of the 16-bit words at words[0], words[2], ... words[2 * count - 2] is zero. The
// loop has no branch, so the compiler makes vector code of it.
template <std::size_t count> inline bool HoldsZeroWord(const std::uint8_t* words) {
    std::uint16_t zero = 0;
    for (std::size_t j = 0; j < count; ++j) {
        std::uint16_t word;
        std::memcpy(&word, words + 2 * j, sizeof word);
        zero |= static_cast<std::uint16_t>(word == 0);
    }
    return zero != 0;
}

// Where wider vector instructions may exist, they are chosen when the program loads.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define NALSPAN_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NALSPAN_VECTOR_CLONES
#endif

// A start code at q has zero bytes at q, q + 1 and q + 2, so one of the 16-bit words at q and at
// q + 1 is zero; for a run of positions from s, one of the words at s + 1, s + 3, ... s + kRun - 1
// is. Returns the first run from q on that holds a zero word, or the first position too near
// `to` for a whole run. Random data holds a zero word once in 128 KiB, escaped H.264 payload at
// its rare emulation prevention bytes.
NALSPAN_VECTOR_CLONES
std::size_t SkipRunsWithoutStartCode(const std::uint8_t* buffer, std::size_t q, std::size_t to) {
    for (; q + kRun <= to; q += kRun) {
        if (HoldsZeroWord<kRun / 2>(buffer + q + 1)) {
            break;
        }
    }
    return q;
}

} // namespace

AccessUnitScanner::AccessUnitScanner(UnitHandler onUnit) : onUnit_(std::move(onUnit)) {
}

void AccessUnitScanner::Feed(std::span<const std::uint8_t> data) {
    const std::size_t size = data.size();
    if (size == 0) {
        return;
    }
    if (carryLength_ > 0) {
        // Judge the carried positions with the first bytes of the new block behind them.
        std::array<std::uint8_t, 2 * (kProbeBytes - 1)> joined{};
        const std::size_t take = std::min(size, kProbeBytes - 1);
        std::copy_n(carry_.begin(), carryLength_, joined.begin());
        std::copy_n(data.begin(), take, joined.begin() + carryLength_);
        const std::size_t joinedLength = carryLength_ + take;
        const std::size_t judgeable = joinedLength >= kProbeBytes
                                          ? std::min(carryLength_, joinedLength - kProbeBytes + 1)
                                          : 0;
        ScanPositions(joined.data(), 0, judgeable, fed_ - carryLength_);
        if (judgeable < carryLength_) {
            // The block was too short to judge them all; it is wholly carried with them.
            carryLength_ = joinedLength - judgeable;
            std::copy_n(joined.begin() + judgeable, carryLength_, carry_.begin());
            fed_ += size;
            return;
        }
    }
    const std::size_t to = size >= kProbeBytes ? size - kProbeBytes + 1 : 0;
    ScanPositions(data.data(), 0, to, fed_);
    carryLength_ = size - to;
    std::copy_n(data.begin() + to, carryLength_, carry_.begin());
    fed_ += size;
}

void AccessUnitScanner::Finish() {
    // The carried positions lack the byte behind the header, so none of them can start or end
    // a unit: a start code cut off by the end of the data is no boundary.
    if (fed_ > unitStart_) {
        onUnit_(fed_ - unitStart_);
    }
    fed_ = 0;
    unitStart_ = 0;
    started_ = false;
    carryLength_ = 0;
}

// Judges every position in [from, to) of buffer; kProbeBytes bytes must be readable from each.
void AccessUnitScanner::ScanPositions(const std::uint8_t* buffer, std::size_t from, std::size_t to,
                                      std::uint64_t bufferOffset) {
    std::size_t q = from;
    for (;;) {
        q = SkipRunsWithoutStartCode(buffer, q, to);
        if (q + kRun > to) {
            break;
        }
        for (std::size_t part = q; part < q + kRun; part += kPart) {
            if (HoldsZeroWord<kPart / 2>(buffer + part + 1)) {
                JudgePositions(buffer, part, part + kPart, bufferOffset);
            }
        }
        q += kRun;
    }
    JudgePositions(buffer, q, to, bufferOffset);
}

void AccessUnitScanner::JudgePositions(const std::uint8_t* buffer, std::size_t from, std::size_t to,
                                       std::uint64_t bufferOffset) {
    for (std::size_t q = from; q < to; ++q) {
        const std::uint8_t* const p = buffer + q;
        if (p[3] == 1 && p[2] == 0 && p[1] == 0 && p[0] == 0) {
            OnStartCode(bufferOffset + q, p[4], p[5]);
        }
    }
}

void AccessUnitScanner::OnStartCode(std::uint64_t position, std::uint8_t header,
                                    std::uint8_t next) {
    if ((next & 0x80) == 0) {
        return;
    }
    const unsigned type = header & 0x0Fu;
    if (!started_) {
        started_ = IsSlice(type);
        return;
    }
    if (IsSlice(type) || IsPps(type)) {
        onUnit_(position - unitStart_);
        unitStart_ = position;
        // The start code that ended a unit is the first one of the next: a slice starts it.
        started_ = IsSlice(type);
    }
}

} // namespace nalspan
