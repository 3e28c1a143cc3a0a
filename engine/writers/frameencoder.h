#pragma once

#include "engine/base/deflatefile.h"
#include "engine/picture/colourcorrection.h"
#include "engine/writers/boardpixels.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class Picture;

// What encoding one preview frame gave.
struct EncodedFrame {
    // The board pixels as raw deflate followed by their CRC-32; empty for a missing frame
    // (the picture could not be loaded, or the crop holds none of its pixels).
    QByteArray compressed;
    // Set when the frame could not be encoded; the frame writer then stops.
    QString error;
};

// The per-frame routine of the frame-sequence writers, for one frame after another: the board
// pixels and the compressor are kept from one frame to the next. Writes no file. One object
// serves one thread at a time; separate objects may run on separate threads.
class FrameEncoder {
public:
    // `lut` is the board's colour correction, applied before the pixels lose their low bits.
    explicit FrameEncoder(const ColourLut& lut = {});

    // Loads the frame picture, crops it to (cropX, cropY, cropW, cropH) and resamples it to
    // targetWidth x targetHeight when `cropNeeded` (or when the picture is not already that
    // size), lays out the board pixels (blue, green, red each through the colour table, then
    // shifted right by 2, and a zero byte when bytesPerPixel is 4; rows top to bottom) and
    // compresses them in memory.
    EncodedFrame Encode(const QString& framePath, std::uint32_t cropX, std::uint32_t cropY,
                        std::uint32_t cropW, std::uint32_t cropH, int targetWidth, int targetHeight,
                        bool cropNeeded, int bytesPerPixel);

    // The same for a picture made in memory, already at the board's even size: laid out and
    // compressed as it is.
    EncodedFrame EncodePicture(const QImage& frame, int bytesPerPixel);

    // How the frames that follow are compressed (at once until set).
    void SetPace(CompressPace pace) { pace_ = pace; }

private:
    void LayOutPixels(const Picture& picture, int bytesPerPixel);
    EncodedFrame Compress(const QString& what);
    EncodedFrame EncodeOrThrow(const QString& framePath, std::uint32_t cropX, std::uint32_t cropY,
                               std::uint32_t cropW, std::uint32_t cropH, int targetWidth,
                               int targetHeight, bool cropNeeded, int bytesPerPixel);

    std::optional<SixBitTable> table_; // only when the colour table changes some value
    std::vector<std::uint8_t> pixels_;
    RawDeflater deflater_;
    CompressPace pace_ = CompressPace::AtOnce;
};

// The encoders of one writer run, kept for its length: a worker takes one for each frame and
// gives it back, so a run makes no more encoders than it has frames in progress at once.
class FrameEncoderPool {
public:
    // Every encoder of the run corrects the colours through `lut`.
    explicit FrameEncoderPool(const ColourLut& lut = {}) : lut_(lut) {}

    // An idle encoder, or a new one when none is idle.
    std::unique_ptr<FrameEncoder> Take();
    void GiveBack(std::unique_ptr<FrameEncoder> encoder);

private:
    ColourLut lut_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<FrameEncoder>> idle_;
};
