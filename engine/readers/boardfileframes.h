#pragma once

#include "engine/readers/boardfilereport.h"

#include <cstdint>
#include <span>

// The frame-sequence files .qma (QMA2) and .qmd (QMD1): a 64-byte header, a table of chunk
// sizes and one compressed frame of 6-bit pixels per chunk.

// Reads every header field and checks every promise of the layout, including that each chunk
// inflates to `frameBytes` with a matching CRC-32 and holds 6-bit values only. With a sink,
// each sound frame is also decoded (6-bit values shifted left by 2) and handed to it; a
// damaged frame is reported and skipped.
BoardFileReport ReadFrameSequenceFile(std::span<const std::uint8_t> bytes,
                                      const BoardPictureSink& sink = {});

// Frames of a board larger than 24576 pixels keep every frameStep-th picture.
constexpr std::uint64_t FrameStepOf(std::uint64_t evenWidth, std::uint64_t evenHeight) {
    return (evenWidth * evenHeight + 24575) / 24576;
}
