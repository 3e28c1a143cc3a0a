#include "engine/writers/frameencoder.h"

#include "engine/picture/picture.h"

#include <new>

namespace {

// kCorrected: through `lut`; otherwise as loaded, without a lookup per channel.
template <bool kCorrected>
void LayOutBoardPixels(const Picture& picture, const ColourLut& lut, int bytesPerPixel,
                       std::vector<std::uint8_t>& pixels) {
    const int width = picture.Width();
    const int height = picture.Height();
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(bytesPerPixel));
    std::uint8_t* at = pixels.data();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            const int blue = qBlue(row[x]);
            const int green = qGreen(row[x]);
            const int red = qRed(row[x]);
            at[0] = static_cast<std::uint8_t>((kCorrected ? lut.Blue(blue) : blue) >> 2);
            at[1] = static_cast<std::uint8_t>((kCorrected ? lut.Green(green) : green) >> 2);
            at[2] = static_cast<std::uint8_t>((kCorrected ? lut.Red(red) : red) >> 2);
            if (bytesPerPixel == 4) {
                at[3] = 0;
            }
            at += bytesPerPixel;
        }
    }
}

} // namespace

EncodedFrame FrameEncoder::EncodeOrThrow(const QString& framePath, std::uint32_t cropX,
                                         std::uint32_t cropY, std::uint32_t cropW,
                                         std::uint32_t cropH, int targetWidth, int targetHeight,
                                         bool cropNeeded, int bytesPerPixel) {
    Picture picture = Picture::Load(framePath);
    if (!picture.IsValid()) {
        return {};
    }
    const bool wrongSize = picture.Width() != targetWidth || picture.Height() != targetHeight;
    if (cropNeeded || wrongSize) {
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
    if (corrected_) {
        LayOutBoardPixels<true>(picture, lut_, bytesPerPixel, pixels_);
    } else {
        LayOutBoardPixels<false>(picture, lut_, bytesPerPixel, pixels_);
    }
}

EncodedFrame FrameEncoder::Compress(const QString& what) {
    EncodedFrame frame;
    frame.compressed = deflater_.Compress(pixels_.data(), pixels_.size());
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
    return std::make_unique<FrameEncoder>(lut_);
}

void FrameEncoderPool::GiveBack(std::unique_ptr<FrameEncoder> encoder) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(encoder));
}
