#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t Crc16Xmodem(const std::uint8_t* data, std::size_t length);

inline std::uint16_t Crc16Xmodem(const QByteArray& bytes) {
    return Crc16Xmodem(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()));
}
