/*
 * Computes a CRC-16 one byte at a time from a table of 256 remainders built at compile time.
 */
#include "engine/base/crc16.h"

#include <array>

namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        // Entry 1 starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth leaves
        // 0x1021 once cut to 16 bits.
        unsigned r = i << 8;
        for (int bit = 0; bit < 8; ++bit) {
            r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
        }
        table[i] = static_cast<std::uint16_t>(r);
    }
    return table;
}

constexpr auto kTable = MakeTable();
static_assert(kTable[1] == 0x1021 && kTable[2] == 0x2042 && kTable[3] == 0x3063);

} // namespace

std::uint16_t Crc16Xmodem(const std::uint8_t* data, std::size_t length) {
    std::uint16_t r = 0;
    for (std::size_t i = 0; i < length; ++i) {
        r = static_cast<std::uint16_t>((r << 8) ^ kTable[((r >> 8) ^ data[i]) & 0xff]);
    }
    return r;
}
