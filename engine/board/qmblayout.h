#pragma once

#include <cstdint>

// The layout of the movie stream container (.qmb) that its writer and its reader share.

inline constexpr std::uint32_t kQmbHeaderBytes = 64;
inline constexpr std::uint32_t kQmbTableOffset = 64;
// Mixed by XOR into the header CRC to give the QMC1 header's second check word.
inline constexpr std::uint16_t kQmc1HeaderCheckMask = 0xA55A;

// Where the stream begins: the table of 2-byte entries after the header, padded to 16 bytes.
constexpr std::uint32_t QmbDataOffset(std::uint32_t unitCount) {
    return (kQmbTableOffset + 2 * unitCount + 15) & ~15u;
}
