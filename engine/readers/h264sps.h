#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The picture size an H.264 sequence parameter set announces, read without a decoder.

struct SpsPictureSize {
    int codedWidth = 0; // whole macroblocks
    int codedHeight = 0;
    int width = 0; // after the frame cropping
    int height = 0;
};

// Reads a sequence parameter set NAL unit (its header byte first, emulation prevention bytes
// still in place). Nothing when it is no SPS or ends before the cropping fields.
std::optional<SpsPictureSize> ReadSpsPictureSize(std::span<const std::uint8_t> nal);

// The NAL unit that begins at `begin`, up to the next 00 00 01 start code or the end.
std::span<const std::uint8_t> NalUnitAt(std::span<const std::uint8_t> stream, std::size_t begin);

// The first SPS NAL unit of an Annex B stream (after a 00 00 01 start code), up to the next
// start code or the end; empty when there is none.
std::span<const std::uint8_t> FirstSpsUnit(std::span<const std::uint8_t> stream);
