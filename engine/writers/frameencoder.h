#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What encoding one preview frame gave.
struct EncodedFrame {
    // The board pixels as raw deflate followed by their CRC-32; empty for a missing frame
    // (the picture could not be loaded, or the crop holds none of its pixels).
    QByteArray compressed;
    // Set when the frame could not be encoded; the frame writer then stops.
    QString error;
};

// The one per-frame routine of the frame-sequence writers. Loads the frame picture, crops it to
// (cropX, cropY, cropW, cropH) and resamples it to targetWidth x targetHeight when `cropNeeded`
// (or when the picture is not already that size), lays out the board pixels (blue, green, red
// each shifted right by 2, and a zero byte when bytesPerPixel is 4; rows top to bottom) and
// compresses them in memory. Writes no file; safe to run on several threads at once.
EncodedFrame EncodeFrame(const QString& framePath, std::uint32_t cropX, std::uint32_t cropY,
                         std::uint32_t cropW, std::uint32_t cropH, int targetWidth,
                         int targetHeight, bool cropNeeded, int bytesPerPixel);
