/*
 * Decodes one narrow kind of PNG straight from its bytes. The header must match exactly, the IDAT
 * chunks are inflated in file order into one buffer holding a filter byte and the pixels of each
 * row, and each row is then unfiltered in place and packed into 32-bit pixels. Rows go top to
 * bottom because a filter may refer to the decoded row above. A failure at any step gives a null
 * image, not a partly filled one. A separate check reads just the two ends of a file to tell
 * whether it was written to its end.
 */
#include "engine/picture/plainpng.h"

#include <QFile>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The whole IEND chunk: a zero length, the type and the CRC. The chunk carries no data, so its CRC
// is constant and the bytes can be compared as they stand.
constexpr std::array<std::uint8_t, 12> kEnd{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
constexpr int kChannels = 3;
// Larger pictures go to QImageReader, which applies its allocation limit.
constexpr std::uint32_t kLargestSide = 16384;
// A 16384 x 4096 picture just fits. At three bytes a pixel plus the filter bytes the inflated size
// stays near 201 MB, well within zlib's 32-bit output count.
constexpr std::uint64_t kLargestPixels = std::uint64_t(8192) * 8192;

// Each byte is widened before its shift: left as an int, a first byte of 0x80 or more would not
// fit when shifted by 24.
std::uint32_t GetBe32(const std::uint8_t* at) {
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) |
           (std::uint32_t(at[2]) << 8) | at[3];
}

bool ChunkIs(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Undoes the row filter of `row` (`bytes` long, `previous` the row above, decoded, or null).
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, int bytes) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        // The first pixel has no left neighbour, which counts as zero, so it is already decoded.
        // Sums wrap modulo 256: 250 + 10 gives 4.
        for (int x = kChannels; x < bytes; ++x) {
            row[x] = static_cast<std::uint8_t>(row[x] + row[x - kChannels]);
        }
        return true;
    case 2:
        // Without a row above, the filter would add zero, so the row stays as it is.
        if (previous) {
            for (int x = 0; x < bytes; ++x) {
                row[x] = static_cast<std::uint8_t>(row[x] + previous[x]);
            }
        }
        return true;
    case 3:
        for (int x = 0; x < bytes; ++x) {
            const int left = x >= kChannels ? row[x - kChannels] : 0;
            const int up = previous ? previous[x] : 0;
            // The sum is taken as an int, so no carry is lost before halving: 255 and 254 give
            // 254.
            row[x] = static_cast<std::uint8_t>(row[x] + ((left + up) >> 1));
        }
        return true;
    case 4:
        for (int x = 0; x < bytes; ++x) {
            const int a = x >= kChannels ? row[x - kChannels] : 0;
            const int b = previous ? previous[x] : 0;
            const int c = x >= kChannels && previous ? previous[x - kChannels] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a);
            const int pb = std::abs(p - b);
            const int pc = std::abs(p - c);
            // The neighbour nearest to p wins, and ties go to a, then b, then c; another order
            // would decode wrong colours. With a = 10, b = 20 and c = 12, p is 18, the distances
            // are 8, 2 and 6, and b is taken.
            const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            row[x] = static_cast<std::uint8_t>(row[x] + predicted);
        }
        return true;
    default:
        return false;
    }
}

// Inflates a zlib stream fed a piece at a time into a buffer of exactly the expected size.
class Inflater {
public:
    // zlib keeps a raw pointer into `out`, so the vector must already have its final size and must
    // outlive this object without being resized.
    explicit Inflater(std::vector<std::uint8_t>& out) : out_(out) {
        ok_ = inflateInit(&stream_) == Z_OK;
        stream_.next_out = out_.data();
        stream_.avail_out = static_cast<uInt>(out_.size());
    }
    ~Inflater() {
        if (ok_) {
            inflateEnd(&stream_);
        }
    }
    // A copy would share zlib's internal state, and both destructors would then free it.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Feed(const std::uint8_t* data, std::uint32_t size) {
        // Data after the end of the stream is ignored without an error; after a failure every
        // further call fails too.
        if (!ok_ || ended_) {
            return ok_;
        }
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = size;
        const int status = inflate(&stream_, Z_NO_FLUSH);
        ended_ = status == Z_STREAM_END;
        // Z_BUF_ERROR means that inflate could make no progress. That is accepted once the output
        // is full, since all the expected bytes are there, but not while room is left.
        ok_ = status == Z_OK || ended_ || (status == Z_BUF_ERROR && stream_.avail_out == 0);
        return ok_;
    }
    bool Whole() const { return ok_ && stream_.avail_out == 0; }

private:
    std::vector<std::uint8_t>& out_;
    z_stream stream_{};
    bool ok_ = false;
    bool ended_ = false;
};

} // namespace

bool PngFileComplete(const QString& path) {
    QFile file(path);
    // At least 20 bytes are needed, so the two ends cannot overlap and the seek below never goes
    // before the start.
    if (!file.open(QIODevice::ReadOnly) || file.size() < qint64(kSignature.size() + kEnd.size())) {
        return false;
    }
    std::array<std::uint8_t, kSignature.size()> head{};
    std::array<std::uint8_t, kEnd.size()> tail{};
    return file.read(reinterpret_cast<char*>(head.data()), qint64(head.size())) ==
               qint64(head.size()) &&
           head == kSignature && file.seek(file.size() - qint64(tail.size())) &&
           file.read(reinterpret_cast<char*>(tail.data()), qint64(tail.size())) ==
               qint64(tail.size()) &&
           tail == kEnd;
}

QImage ReadPlainPng(const QString& path) {
    QFile in(path);
    // The peek leaves the position at the start, so readAll below still returns the signature and
    // the offsets count from it.
    if (!in.open(QIODevice::ReadOnly) ||
        in.peek(qint64(kSignature.size())) !=
            QByteArray::fromRawData(reinterpret_cast<const char*>(kSignature.data()),
                                    qsizetype(kSignature.size()))) {
        return {}; // not a PNG: nothing more is read
    }
    const QByteArray bytes = in.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = static_cast<std::size_t>(bytes.size());
    constexpr std::size_t kHeaderChunk = 8 + 8 + 13 + 4; // signature, IHDR with its CRC
    // The size test comes first, as the reads after it reach into the first 33 bytes.
    if (size < kHeaderChunk || std::memcmp(data, kSignature.data(), kSignature.size()) != 0 ||
        GetBe32(data + 8) != 13 || !ChunkIs(data + 12, "IHDR")) {
        return {};
    }
    const std::uint8_t* ihdr = data + 16;
    const std::uint32_t width = GetBe32(ihdr);
    const std::uint32_t height = GetBe32(ihdr + 4);
    // 8 bits per channel, colour type 2 (RGB), deflate, adaptive filtering, not interlaced.
    const bool plain = ihdr[8] == 8 && ihdr[9] == 2 && ihdr[10] == 0 && ihdr[11] == 0 &&
                       ihdr[12] == 0 && width > 0 && height > 0 && width <= kLargestSide &&
                       height <= kLargestSide && std::uint64_t(width) * height <= kLargestPixels;
    if (!plain) {
        return {};
    }
    const int rowBytes = static_cast<int>(width) * kChannels;
    // Each row takes one more byte for its filter type: a 2 x 2 picture needs 2 * (6 + 1) = 14
    // bytes.
    std::vector<std::uint8_t> raw(std::size_t(height) * (std::size_t(rowBytes) + 1));
    Inflater inflater(raw);
    bool ended = false;
    // A chunk takes at least 12 bytes: length, type and CRC.
    for (std::size_t at = kHeaderChunk; at + 12 <= size && !ended;) {
        const std::uint32_t length = GetBe32(data + at);
        const std::uint8_t* type = data + at + 4;
        // The loop condition keeps this subtraction from wrapping, and comparing this way avoids
        // adding an untested length to `at`.
        if (length > size - at - 12) {
            return {}; // truncated
        }
        // One zlib stream may run over several IDAT chunks, so each continues where the last
        // stopped. Other chunk types are stepped over by their length.
        if (ChunkIs(type, "IDAT") && !inflater.Feed(data + at + 8, length)) {
            return {};
        }
        ended = ChunkIs(type, "IEND");
        at += 12 + std::size_t(length);
    }
    if (!ended || !inflater.Whole()) {
        return {};
    }

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    const std::uint8_t* previous = nullptr;
    for (int y = 0; y < static_cast<int>(height); ++y) {
        std::uint8_t* row = raw.data() + std::size_t(y) * (std::size_t(rowBytes) + 1);
        if (!Unfilter(row[0], row + 1, previous, rowBytes)) {
            return {};
        }
        const std::uint8_t* in = row + 1;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < static_cast<int>(width); ++x, in += kChannels) {
            // Red goes above green and blue, with the top byte opaque: 0x12, 0x34, 0x56 becomes
            // 0xff123456.
            out[x] =
                0xff000000u | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
        }
        // This points into the inflated buffer, past the filter byte, because the next row's
        // filter works on RGB bytes and not on the packed pixels.
        previous = row + 1;
    }
    return image;
}
