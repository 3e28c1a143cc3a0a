#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>

// Board pixel values back to 8-bit colour, as the board shows them.

// A 6-bit channel value (0 to 63) as 8 bits: shifted left by 2, so 63 gives 252. Values above
// 63 (a damaged frame) give 255.
constexpr std::uint8_t SixBitToEightBit(std::uint8_t value) {
    return value > 63 ? 255 : static_cast<std::uint8_t>(value << 2);
}

// RGB565 with each channel widened by repeating its top bits: 0xFFFF is white (255, 255, 255),
// 0xF800 is red (255, 0, 0).
QRgb Rgb565ToRgb(std::uint16_t value);

// Y, U, V of the still-picture split back to RGB, rounded and clamped to 0..255:
// R = Y + (V - 128) / 0.713, B = Y + (U - 128) / 0.565, G = (Y - 0.299 R - 0.114 B) / 0.587.
QRgb YuvToRgb(std::uint8_t y, std::uint8_t u, std::uint8_t v);

// Every pixel repeated `factor` times across and down. Null when the result would be too big
// to hold (see kMaxDecodedPixels) or the factor is below 1.
QImage EnlargeNearest(const QImage& picture, int factor);

// The largest picture a decoder makes, in pixels (a 16384 x 16384 board).
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;
