#pragma once

#include "engine/board/boardformat.h"
#include "engine/picture/colourcorrection.h"

#include <QString>

#include <cstdint>

// The crop rectangle, in preview pixels.
struct CropRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const CropRect&, const CropRect&) = default;
};

// The dark filter of still pictures: pixels whose luma is below `level` turn black.
struct StillFilter {
    bool enabled = false;
    int level = 0; // 0 to 100

    friend bool operator==(const StillFilter&, const StillFilter&) = default;
};

// The one record of a conversion job. The main dialog keeps its values in one, the console
// fills one from its options, the settings store translates one to and from its entries, and
// the writer is called with a snapshot of one. CheckJob (engine/board/jobcheck.h) holds the ranges.
struct ConvertParams {
    QString sourcePath{};
    QString outputPath{};
    int modulesAcross = 8;           // 1 to 1024
    int modulesDown = 4;             // 1 to 1024
    std::uint32_t moduleWidth = 16;  // pixels, 1 to 64
    std::uint32_t moduleHeight = 16; // pixels, 1 to 64
    int fps = 30;                    // 1 to 120
    CropRect crop{};
    BoardFormat format = BoardFormat::Qmb2;
    StillFilter filter{}; // stills only
    // The board's own colour correction, applied once to the pixels the board receives; off
    // unless the board asks for it.
    ColourCorrection correction{};
};

// The board's size in pixels.
struct BoardGeometry {
    std::uint32_t boardWidth = 0;
    std::uint32_t boardHeight = 0;
};

inline BoardGeometry BoardGeometryOf(const ConvertParams& p) {
    return {p.moduleWidth * static_cast<std::uint32_t>(p.modulesAcross),
            p.moduleHeight * static_cast<std::uint32_t>(p.modulesDown)};
}
