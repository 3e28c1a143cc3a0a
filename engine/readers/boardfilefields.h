#pragma once

#include "engine/base/bytes.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// Small helpers the board file readers share: header words, byte runs, wording.

using ByteView = std::span<const std::uint8_t>;

inline std::uint16_t Word16At(ByteView bytes, std::size_t offset) {
    return GetLe16(bytes.data() + offset);
}
inline std::uint32_t Word32At(ByteView bytes, std::size_t offset) {
    return GetLe32(bytes.data() + offset);
}

// Offset of the first non-zero byte, if any.
inline std::optional<std::size_t> FirstNonZero(ByteView bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            return i;
        }
    }
    return std::nullopt;
}

inline QString HexBytes(ByteView bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() * 2));
    for (std::uint8_t b : bytes) {
        text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    }
    return text;
}

inline QString Hex16(std::uint16_t value) {
    return QStringLiteral("0x") +
           QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// True when `numerator` divided by some whole number from 1 up (integer division) gives
// `quotient`: the values a rate field can take.
constexpr bool IsWholeRateQuotient(std::uint32_t quotient, std::uint32_t numerator) {
    if (quotient == 0 || quotient > numerator) {
        return false;
    }
    const std::uint32_t rate = numerator / quotient;
    return numerator / rate == quotient;
}

constexpr std::uint64_t RoundUp64(std::uint64_t value, std::uint64_t powerOfTwo) {
    return (value + powerOfTwo - 1) & ~(powerOfTwo - 1);
}

constexpr std::uint64_t EvenUp(std::uint64_t value) {
    return (value + 1) & ~std::uint64_t{1};
}
