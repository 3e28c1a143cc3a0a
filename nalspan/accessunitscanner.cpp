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
    if (from >= to) {
        return;
    }
    // A start code at position q has its 01 byte at q + 3: look for those bytes only.
    const std::uint8_t* p = buffer + from + 3;
    const std::uint8_t* const end = buffer + to + 3;
    while (p < end) {
        p = static_cast<const std::uint8_t*>(
            std::memchr(p, 0x01, static_cast<std::size_t>(end - p)));
        if (p == nullptr) {
            return;
        }
        if (p[-1] == 0 && p[-2] == 0 && p[-3] == 0) {
            OnStartCode(bufferOffset + static_cast<std::uint64_t>(p - 3 - buffer), p[1], p[2]);
        }
        ++p;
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
