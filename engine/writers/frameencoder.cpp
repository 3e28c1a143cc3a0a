/*
 * Makes one compressed chunk from a picture file or an image in memory: crop and resample where
 * needed, lay out the pixels, deflate them. An encoder overwrites its pixel buffer with each
 * frame, so the pool lends every caller an encoder of its own. A result has either bytes, an
 * error, or neither, which means a missing frame and lets the writer go on.
 */
#include "engine/writers/frameencoder.h"

#include "engine/picture/picture.h"

#include <new>

FrameEncoder::FrameEncoder(const ColourLut& lut) {
    // An identity table would give the same bytes as the plain shift, so none is built.
    if (!lut.IsIdentity()) {
        table_.emplace(lut);
    }
}

EncodedFrame FrameEncoder::EncodeOrThrow(const QString& framePath, std::uint32_t cropX,
                                         std::uint32_t cropY, std::uint32_t cropW,
                                         std::uint32_t cropH, int targetWidth, int targetHeight,
                                         bool cropNeeded, int bytesPerPixel) {
    Picture picture = Picture::Load(framePath);
    if (!picture.IsValid()) {
        return {};
    }
    // Checked even when no crop is asked for, because the layout follows the picture's own size
    // and another size would give a chunk of the wrong length.
    const bool wrongSize = picture.Width() != targetWidth || picture.Height() != targetHeight;
    if (cropNeeded || wrongSize) {
        // In 64 bits left + cropW cannot wrap as it could in 32. Right and bottom are exclusive: x
        // 10 and width 100 give 10 to 110.
        const qint64 left = cropNeeded ? cropX : 0;
        const qint64 top = cropNeeded ? cropY : 0;
        const qint64 right = cropNeeded ? left + cropW : picture.Width();
        const qint64 bottom = cropNeeded ? top + cropH : picture.Height();
        picture = picture.Cropped(left, top, right, bottom).Resampled(targetWidth, targetHeight);
        if (!picture.IsValid()) {
            return {}; // the crop holds no pixel of this picture
        }
    }

    LayOutPixels(picture, bytesPerPixel);
    return Compress(framePath);
}

void FrameEncoder::LayOutPixels(const Picture& picture, int bytesPerPixel) {
    if (table_) {
        LayOutBoardPixels(picture, *table_, bytesPerPixel, pixels_);
    } else {
        LayOutBoardPixels(picture, bytesPerPixel, pixels_);
    }
}

EncodedFrame FrameEncoder::Compress(const QString& what) {
    EncodedFrame frame;
    frame.compressed = deflater_.Compress(pixels_.data(), pixels_.size(), pace_);
    // An empty result needs an error text here, or the writer would take it for a missing frame.
    if (frame.compressed.isEmpty()) {
        frame.error = QStringLiteral("couldn't compress %1").arg(what);
    }
    return frame;
}

EncodedFrame FrameEncoder::EncodePicture(const QImage& frame, int bytesPerPixel) {
    try {
        const Picture picture(frame);
        if (!picture.IsValid()) {
            return {};
        }
        LayOutPixels(picture, bytesPerPixel);
        return Compress(QStringLiteral("a frame made in memory"));
    } catch (const std::bad_alloc&) {
        return {{}, QStringLiteral("out of memory while encoding a frame made in memory")};
    }
}

EncodedFrame FrameEncoder::Encode(const QString& framePath, std::uint32_t cropX,
                                  std::uint32_t cropY, std::uint32_t cropW, std::uint32_t cropH,
                                  int targetWidth, int targetHeight, bool cropNeeded,
                                  int bytesPerPixel) {
    // Running out of memory becomes this frame's error; an exception escaping a worker thread
    // would end the whole program.
    try {
        return EncodeOrThrow(framePath, cropX, cropY, cropW, cropH, targetWidth, targetHeight,
                             cropNeeded, bytesPerPixel);
    } catch (const std::bad_alloc&) {
        return {{}, QStringLiteral("out of memory while encoding %1").arg(framePath)};
    }
}

std::unique_ptr<FrameEncoder> FrameEncoderPool::Take() {
    {
        const std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<FrameEncoder> encoder = std::move(idle_.back());
            idle_.pop_back();
            return encoder;
        }
    }
    // Built after the lock is released, so that other threads do not wait while a colour table is
    // filled.
    return std::make_unique<FrameEncoder>(lut_);
}

// The encoder must not be null, since Take hands it out again unchecked. One that is never given
// back is simply replaced by a new one.
void FrameEncoderPool::GiveBack(std::unique_ptr<FrameEncoder> encoder) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(encoder));
}
