#pragma once

#include "engine/picture/colourcorrection.h"

#include <array>
#include <cstdint>
#include <vector>

class Picture;

// The frame-sequence formats' pixels: per pixel blue, green and red, each the top six bits of
// its channel, then a zero byte when bytesPerPixel is 4; rows top to bottom.

// The board's six-bit value of every channel value with the colour table folded in: the table's
// value without its two low bits, so a corrected pixel costs one lookup per channel.
class SixBitTable {
public:
    explicit SixBitTable(const ColourLut& lut);

    std::uint8_t Blue(std::uint32_t value) const { return blue_[value]; }
    std::uint8_t Green(std::uint32_t value) const { return green_[value]; }
    std::uint8_t Red(std::uint32_t value) const { return red_[value]; }

private:
    std::array<std::uint8_t, 256> blue_;
    std::array<std::uint8_t, 256> green_;
    std::array<std::uint8_t, 256> red_;
};

// `pixels` resized to the picture and filled, each channel as it is.
void LayOutBoardPixels(const Picture& picture, int bytesPerPixel,
                       std::vector<std::uint8_t>& pixels);

// The same with each channel through `table`.
void LayOutBoardPixels(const Picture& picture, const SixBitTable& table, int bytesPerPixel,
                       std::vector<std::uint8_t>& pixels);
