/*
 * Reads and writes one narrow kind of BMP directly: 24-bit, uncompressed, bottom-up, with a
 * 40-byte info header. The reader checks the header and file length before it allocates the image,
 * then converts the rows in small batches. Whatever it does not accept, and each failed read,
 * gives a null image, which lets the caller try another reader. The writer lays out the same
 * header and row order, so the reader can take its output back within the size limits.
 */
#include "engine/picture/plainbmp.h"

#include "engine/base/bytes.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::size_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;
// Larger pictures go to QImageReader, which applies its allocation limit.
constexpr std::int32_t kLargestSide = 16384;
constexpr std::int64_t kLargestPixels = std::int64_t(8192) * 8192;
// Rows are read a few at a time into a buffer that stays in the cache, which costs far less than
// copying the whole file into a buffer of its size.
constexpr std::size_t kReadBytes = 16 * 1024;

std::int32_t GetLe32Signed(const std::uint8_t* at) {
    return static_cast<std::int32_t>(GetLe32(at));
}

// Copies the bytes because a pointer into packed three-byte pixels need not be aligned for a
// 32-bit read.
std::uint32_t Load32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value; // in the machine's byte order: the caller runs only where it is the file's
}

// One row of blue, green, red bytes to 0xffRRGGBB pixels; four pixels from three words at a time.
void ConvertRow(const std::uint8_t* in, QRgb* out, int width) {
    int x = 0;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // Twelve bytes hold exactly four pixels, so the three loads never pass the row's last
        // pixel. In w0 the top byte is the second pixel's blue: OR with 0xff000000 hides it in the
        // first pixel, and the shift by 24 brings it down for the second.
        for (; x + 4 <= width; x += 4, in += 12) {
            const std::uint32_t w0 = Load32(in);
            const std::uint32_t w1 = Load32(in + 4);
            const std::uint32_t w2 = Load32(in + 8);
            out[x] = 0xff000000u | w0;
            out[x + 1] = 0xff000000u | (w0 >> 24) | (w1 << 8);
            out[x + 2] = 0xff000000u | (w1 >> 16) | (w2 << 16);
            out[x + 3] = 0xff000000u | (w2 >> 8);
        }
    }
    // Takes the one to three pixels left over, or the whole row on a big-endian machine. A width
    // of 6 gives one block of four and two pixels here.
    for (; x < width; ++x, in += 3) {
        out[x] = 0xff000000u | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
    }
}

} // namespace

// Six bytes cover the signature and the 32-bit size behind it. The size is returned as the file
// states it, not compared with `size`.
std::optional<std::uint32_t> BmpDeclaredBytes(const char* head, qsizetype size) {
    if (size < 6 || head[0] != 'B' || head[1] != 'M') {
        return std::nullopt;
    }
    return GetLe32(reinterpret_cast<const std::uint8_t*>(head) + 2);
}

QImage ReadPlainBmp(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return {};
    }
    std::array<std::uint8_t, kHeaderBytes> header;
    if (in.read(reinterpret_cast<char*>(header.data()), qint64(kHeaderBytes)) !=
        qint64(kHeaderBytes)) {
        return {};
    }
    const std::uint8_t* h = header.data();
    const std::uint8_t* info = h + kFileHeaderBytes;
    const std::uint32_t dataOffset = GetLe32(h + 10);
    const std::int32_t width = GetLe32Signed(info + 4);
    const std::int32_t height = GetLe32Signed(info + 8);
    // A negative height, which marks a top-down BMP, fails here, so the row loop can assume
    // bottom-up order. The product is taken in 64 bits: 16384 x 4096 just passes the pixel limit,
    // 16384 x 16384 does not.
    const bool plain = h[0] == 'B' && h[1] == 'M' && GetLe32(info) == kInfoHeaderBytes &&
                       GetLe16(info + 12) == 1 && GetLe16(info + 14) == 24 &&
                       GetLe32(info + 16) == 0 && width > 0 && height > 0 &&
                       width <= kLargestSide && height <= kLargestSide &&
                       std::int64_t(width) * height <= kLargestPixels && dataOffset >= kHeaderBytes;
    if (!plain) {
        return {};
    }
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 size = in.size();
    // The offset is compared first so that the difference cannot be negative. The division counts
    // the complete rows, padding included, that the file holds.
    if (dataOffset > size || (size - dataOffset) / stride < height) {
        return {}; // truncated: QImageReader decides what it gives
    }
    if (dataOffset > kHeaderBytes && !in.seek(dataOffset)) {
        return {};
    }

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    // As QImageReader: a zero resolution leaves the default.
    image.setDotsPerMeterX(GetLe32Signed(info + 24));
    image.setDotsPerMeterY(GetLe32Signed(info + 28));

    // A 640-pixel row takes 1920 bytes, so 8 rows fit one read. A row longer than the buffer size
    // would give 0 and is raised to 1, or the loop would never advance.
    const int rowsPerRead = static_cast<int>(std::max<qint64>(1, qint64(kReadBytes) / stride));
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(rowsPerRead * stride));
    for (int done = 0; done < height;) {
        const int count = std::min(rowsPerRead, height - done);
        if (in.read(reinterpret_cast<char*>(rows.data()), count * stride) != count * stride) {
            return {};
        }
        for (int k = 0; k < count; ++k, ++done) {
            // The file's first row is the picture's bottom one: with height 3, rows 2, 1 and 0 are
            // filled in turn.
            ConvertRow(rows.data() + k * stride,
                       reinterpret_cast<QRgb*>(image.scanLine(height - 1 - done)), width);
        }
    }
    return image;
}

QByteArray PlainBmpBytes(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    // ARGB32 needs no conversion because only the three colour bytes are copied below, which drops
    // the alpha.
    const QImage rgb =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
            ? image
            : image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = stride * height;
    // The zero fill supplies the row padding and the header fields not set below, among them the
    // compression field, which the reader requires to be 0.
    QByteArray bytes(qsizetype(kHeaderBytes + pixelBytes), '\0');
    auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
    h[0] = 'B';
    h[1] = 'M';
    PutLe32(h + 2, static_cast<std::uint32_t>(kHeaderBytes + pixelBytes));
    PutLe32(h + 10, static_cast<std::uint32_t>(kHeaderBytes));
    std::uint8_t* info = h + kFileHeaderBytes;
    PutLe32(info, kInfoHeaderBytes);
    PutLe32(info + 4, static_cast<std::uint32_t>(width));
    PutLe32(info + 8, static_cast<std::uint32_t>(height));
    PutLe16(info + 12, 1);
    PutLe16(info + 14, 24);
    PutLe32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        std::uint8_t* out = h + kHeaderBytes + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
            out[2] = static_cast<std::uint8_t>(qRed(in[x]));
        }
    }
    return bytes;
}
