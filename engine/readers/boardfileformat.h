#pragma once

#include <cstdint>
#include <span>

// The board file formats as their first four bytes name them, and what the readers need to
// know of each layout.

inline constexpr std::uint32_t kBoardHeaderBytes = 64;

enum class BoardFormat { Qmb2, Qmc1, Qma, Qmd, Qia, Qib };

enum class BoardFamily {
    MovieStream,   // .qmb: access-unit table and an H.264 stream
    FrameSequence, // .qma, .qmd: frame table and compressed 6-bit frames
    Still,         // .qia, .qib: one compressed picture
};

struct BoardFormatInfo {
    BoardFormat format;
    char magic[5];
    BoardFamily family;
    const char* extension;
    std::uint32_t pixelBytes;      // bytes per pixel of the frame data; 0 where planar (QIB)
    std::uint32_t tableEntryBytes; // bytes per table entry; 0 without a table
};

// The table of every format, in the order of BoardFormat.
std::span<const BoardFormatInfo> BoardFormats();

const BoardFormatInfo& InfoOf(BoardFormat format);

// The format whose magic the bytes begin with; nullptr when they begin with none (or hold
// fewer than four bytes).
const BoardFormatInfo* FindBoardFormat(std::span<const std::uint8_t> bytes);
