#pragma once

#include "engine/readers/boardfilereport.h"

#include <cstdint>
#include <span>

// The still-picture files .qia (QIA1, RGB565) and .qib (QIB1, planar YUV 4:2:0): a 64-byte
// header with a CRC-16 and one compressed payload.

// Reads every header field and checks every promise of the layout, including that the payload
// inflates to `rawBytes` with a matching CRC-32. With a sink, a sound picture is also decoded
// (RGB565 widened, or 4:2:0 turned back into RGB) and handed to it as frame 1.
BoardFileReport ReadStillFile(std::span<const std::uint8_t> bytes,
                              const BoardPictureSink& sink = {});

// The size of the uncompressed pixel data of a picture.
constexpr std::uint64_t StillRawBytes(bool planar, std::uint64_t width, std::uint64_t height) {
    return planar ? width * height + 2 * (width / 2) * (height / 2) : width * height * 2;
}
