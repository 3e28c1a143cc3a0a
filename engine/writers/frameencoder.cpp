#include "engine/writers/frameencoder.h"

#include "engine/base/deflatefile.h"
#include "engine/picture/picture.h"

#include <QFile>

#include <new>
#include <vector>

namespace {

// Work files are replaced by removing the old file and making a new one, never by truncation:
// truncating and rewriting a file makes some file systems (ext4's replace-by-truncate heuristic)
// write it back at close, which costs milliseconds per file; a new file does not.

// Leaves an empty file where the old one was removed; a failure is passed over.
void CreateEmpty(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        file.close();
    }
}

// Writes `data` as a new file where the old one was removed.
bool WriteNew(QFile& file, const std::vector<std::uint8_t>& data) {
    const qint64 size = static_cast<qint64>(data.size());
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
           file.write(reinterpret_cast<const char*>(data.data()), size) == size && file.flush();
}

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

EncodedFrame Encode(const QString& framePath, const QString& pixelPath,
                    const QString& compressedPath, std::uint32_t cropX, std::uint32_t cropY,
                    std::uint32_t cropW, std::uint32_t cropH, int targetWidth, int targetHeight,
                    bool cropNeeded, int bytesPerPixel) {
    // No work file of an earlier run survives; a frame that cannot be made leaves both empty.
    QFile::remove(compressedPath);
    QFile::remove(pixelPath);
    const auto missing = [&] {
        CreateEmpty(compressedPath);
        CreateEmpty(pixelPath);
        return EncodedFrame{};
    };

    Picture picture = Picture::Load(framePath);
    if (!picture.IsValid()) {
        return missing();
    }
    const bool wrongSize = picture.Width() != targetWidth || picture.Height() != targetHeight;
    if (cropNeeded || wrongSize) {
        const qint64 left = cropNeeded ? cropX : 0;
        const qint64 top = cropNeeded ? cropY : 0;
        const qint64 right = cropNeeded ? left + cropW : picture.Width();
        const qint64 bottom = cropNeeded ? top + cropH : picture.Height();
        picture = picture.Cropped(left, top, right, bottom).Resampled(targetWidth, targetHeight);
        if (!picture.IsValid()) {
            return missing(); // the crop holds no pixel of this picture
        }
    }

    const std::vector<std::uint8_t> pixels = BoardPixels(picture, bytesPerPixel);
    picture = Picture();

    QFile pixelFile(pixelPath);
    if (!WriteNew(pixelFile, pixels)) {
        return {0, QStringLiteral("couldn't write %1: %2").arg(pixelPath, pixelFile.errorString())};
    }
    pixelFile.close();

    if (DeflateCompressFile(pixelPath, compressedPath) != 0) {
        return {0, QStringLiteral("couldn't compress %1 into %2").arg(pixelPath, compressedPath)};
    }
    return {static_cast<std::uint32_t>(pixels.size()), {}};
}

} // namespace

EncodedFrame EncodeFrameFile(const QString& framePath, const QString& pixelPath,
                             const QString& compressedPath, std::uint32_t cropX,
                             std::uint32_t cropY, std::uint32_t cropW, std::uint32_t cropH,
                             int targetWidth, int targetHeight, bool cropNeeded,
                             int bytesPerPixel) {
    try {
        return Encode(framePath, pixelPath, compressedPath, cropX, cropY, cropW, cropH, targetWidth,
                      targetHeight, cropNeeded, bytesPerPixel);
    } catch (const std::bad_alloc&) {
        return {0, QStringLiteral("out of memory while encoding %1").arg(framePath)};
    }
}
