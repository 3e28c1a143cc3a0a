#pragma once

#include <cstdint>

// The board file formats, as their first four bytes name them. One enum for the job, the
// writers and the readers; engine/board/formattable.h holds the facts of each.
enum class BoardFormat {
    Qmb2, // .qmb, the first header variant
    Qmc1, // .qmb, the second header variant
    Qma,  // .qma ("QMA2")
    Qmd,  // .qmd ("QMD1")
    Qia,  // .qia ("QIA1")
    Qib,  // .qib ("QIB1")
};

// What a format is made from.
enum class SourceKind { Movie, Still };

// How the readers group the layouts.
enum class BoardFamily {
    MovieStream,   // .qmb: access-unit table and an H.264 stream
    FrameSequence, // .qma, .qmd: frame table and compressed 6-bit frames
    Still,         // .qia, .qib: one compressed picture
};

// Every board file begins with a header of this size.
inline constexpr std::uint32_t kBoardHeaderBytes = 64;
