#pragma once

#include <QString>

#include <cstdint>

// The snapshot of one conversion job, taken when the writer is called.
struct ConvertParams {
    QString sourcePath;
    QString outputPath;
    int modulesAcross = 8;           // 1 to 1024
    int modulesDown = 4;             // 0 to 1024
    std::uint32_t moduleWidth = 16;  // 1 to 64
    std::uint32_t moduleHeight = 16; // 1 to 64
    int fps = 30;
    std::uint32_t cropX = 0; // crop rectangle in preview pixels
    std::uint32_t cropY = 0;
    std::uint32_t cropW = 0;
    std::uint32_t cropH = 0;
    int movieFormat = 0; // 0 QMB, 1 QMA, 2 QMD; other values: QMB with the QMC1 header
    int imageFormat = 0; // 0 QIA, 1 QIB
    int filterLevel = 0; // luma below which still pixels turn black, 0 to 100
    int filterEnabled = 0;
    bool sourceIsImage = false;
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
