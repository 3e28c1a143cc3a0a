/*
 * Recognises a small 24-bit BMP by its first 54 bytes alone, and encodes a picture as one. Both
 * directions share the same size limits, and neither reports why it failed: the check answers
 * false and the encoder gives empty bytes.
 */
#include "engine/picture/thumbnailbmp.h"

#include "engine/base/bytes.h"

#include <QBuffer>
#include <QFile>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytesMin = 40; // BITMAPINFOHEADER and its later versions
constexpr qint64 kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytesMin;

} // namespace

bool IsThumbnailBmp(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    std::array<std::uint8_t, kHeaderBytes> header{};
    if (in.read(reinterpret_cast<char*>(header.data()), kHeaderBytes) != kHeaderBytes) {
        return false;
    }
    const std::uint8_t* info = header.data() + kFileHeaderBytes;
    // Both sides are signed fields. A negative width fails the test below, while the height is
    // widened to 64 bits so that even -2147483648 has an absolute value.
    const auto width = static_cast<std::int32_t>(GetLe32(info + 4));
    // A negative height is a top-down picture of that many rows.
    const std::int64_t height = std::llabs(static_cast<std::int32_t>(GetLe32(info + 8)));
    return header[0] == 'B' && header[1] == 'M' && GetLe32(info) >= kInfoHeaderBytesMin &&
           GetLe16(info + 12) == 1 && GetLe16(info + 14) == 24 && width >= 1 &&
           width <= kThumbnailWidthMax && height >= 1 && height <= kThumbnailHeightMax;
}

QByteArray ThumbnailBmpOf(const QImage& frame) {
    if (frame.isNull()) {
        return {};
    }
    // Qt picks the BMP's bit depth from the image format, so an indexed picture would otherwise
    // not come out as 24-bit.
    QImage picture = frame.convertToFormat(QImage::Format_RGB888);
    // Only a picture over a limit is scaled: 640 x 360 becomes 320 x 180, while a smaller one is
    // never enlarged.
    if (picture.width() > kThumbnailWidthMax || picture.height() > kThumbnailHeightMax) {
        picture = picture.scaled(kThumbnailWidthMax, kThumbnailHeightMax, Qt::KeepAspectRatio,
                                 Qt::FastTransformation);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")) {
        return {};
    }
    return bytes;
}
