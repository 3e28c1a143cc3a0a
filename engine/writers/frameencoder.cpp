#include "engine/writers/frameencoder.h"

#include "engine/base/deflatefile.h"
#include "engine/picture/picture.h"

#include <new>
#include <vector>

namespace {

std::vector<std::uint8_t> BoardPixels(const Picture& picture, int bytesPerPixel) {
    const int width = picture.Width();
    const int height = picture.Height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) *
                                     static_cast<std::size_t>(bytesPerPixel));
    std::uint8_t* at = pixels.data();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            at[0] = static_cast<std::uint8_t>(qBlue(row[x]) >> 2);
            at[1] = static_cast<std::uint8_t>(qGreen(row[x]) >> 2);
            at[2] = static_cast<std::uint8_t>(qRed(row[x]) >> 2);
            at += bytesPerPixel; // the fourth byte of a 4-byte pixel stays 0
        }
    }
    return pixels;
}

EncodedFrame Encode(const QString& framePath, std::uint32_t cropX, std::uint32_t cropY,
                    std::uint32_t cropW, std::uint32_t cropH, int targetWidth, int targetHeight,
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

    const std::vector<std::uint8_t> pixels = BoardPixels(picture, bytesPerPixel);
    picture = Picture();
    EncodedFrame frame;
    frame.compressed = DeflateWithCrc(pixels.data(), pixels.size());
    if (frame.compressed.isEmpty()) {
        frame.error = QStringLiteral("couldn't compress %1").arg(framePath);
    }
    return frame;
}

} // namespace

EncodedFrame EncodeFrame(const QString& framePath, std::uint32_t cropX, std::uint32_t cropY,
                         std::uint32_t cropW, std::uint32_t cropH, int targetWidth,
                         int targetHeight, bool cropNeeded, int bytesPerPixel) {
    try {
        return Encode(framePath, cropX, cropY, cropW, cropH, targetWidth, targetHeight, cropNeeded,
                      bytesPerPixel);
    } catch (const std::bad_alloc&) {
        return {{}, QStringLiteral("out of memory while encoding %1").arg(framePath)};
    }
}
