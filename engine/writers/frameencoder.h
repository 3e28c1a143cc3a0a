#pragma once

#include <QString>

#include <cstdint>

// What encoding one preview frame into its work files gave.
struct EncodedFrame {
    // Size of the pixel work file written; 0 when the frame picture could not be loaded.
    std::uint32_t pixelBytes = 0;
    // Set when a work file could not be written or compressed; the frame writer then stops.
    QString fileError;
};

// The one per-frame routine of the frame-sequence writers. Loads the frame picture, crops it to
// (cropX, cropY, cropW, cropH) and resamples it to targetWidth x targetHeight when `cropNeeded`
// (or when the picture is not already that size), writes the board pixels (blue, green, red
// each shifted right by 2, and a zero byte when bytesPerPixel is 4; rows top to bottom) to the
// pixel work file and compresses that into the compressed work file. Safe to run on several
// threads at once for different work files.
EncodedFrame EncodeFrameFile(const QString& framePath, const QString& pixelPath,
                             const QString& compressedPath, std::uint32_t cropX,
                             std::uint32_t cropY, std::uint32_t cropW, std::uint32_t cropH,
                             int targetWidth, int targetHeight, bool cropNeeded, int bytesPerPixel);
