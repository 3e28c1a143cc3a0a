#include "engine/base/deflatefile.h"

#include <QFile>

#include <zlib.h>

#include <array>
#include <memory>
#include <thread>

namespace {

constexpr int kLevel = 6;
constexpr int kWindowBits = -15; // raw deflate, 2^15-byte window
constexpr int kMemLevel = 8;
// Small enough to stay in cache and cheap to allocate once per frame file.
constexpr qint64 kChunk = 32 * 1024;

bool WriteAll(QFile& out, const unsigned char* data, qint64 size) {
    return out.write(reinterpret_cast<const char*>(data), size) == size;
}

// Runs deflate on whatever input the stream holds and writes the produced bytes.
bool Pump(z_stream& zs, int flush, QFile& out, unsigned char* buffer) {
    // Without a flush, room left in the buffer means that zlib has taken all the input. With
    // Z_FINISH the loop goes on until the stream end is reported.
    do {
        zs.next_out = buffer;
        zs.avail_out = static_cast<uInt>(kChunk);
        const int rc = deflate(&zs, flush);
        // Z_BUF_ERROR is let through on purpose: when the output filled exactly, one more call
        // finds nothing to do and reports it, which is harmless.
        if (rc == Z_STREAM_ERROR) {
            return false;
        }
        const qint64 produced = kChunk - static_cast<qint64>(zs.avail_out);
        if (produced > 0 && !WriteAll(out, buffer, produced)) {
            return false;
        }
        if (flush == Z_FINISH && rc == Z_STREAM_END) {
            return true;
        }
    } while (zs.avail_out == 0 || (flush == Z_FINISH));
    return true;
}

} // namespace

int DeflateCompressFile(const QString& inputPath, const QString& outputPath) {
    // Opening the output truncates it, which would destroy the input if both were one file.
    if (inputPath == outputPath) {
        return -1;
    }
    QFile in(inputPath);
    if (!in.open(QIODevice::ReadOnly)) {
        return -1;
    }
    QFile out(outputPath);
    // Opened after the input, so an input that cannot be opened leaves an earlier output
    // untouched.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return -1; // `in` closes with its scope
    }

    // Zeroed allocator fields make zlib use its own default allocation.
    z_stream zs{};
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return -1;
    }
    // Not zero-filled: every byte is written before it is read.
    const auto input = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
    const auto output = std::make_unique_for_overwrite<unsigned char[]>(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ok = true;

    for (;;) {
        // A read error ends the input as if it had reached its end.
        const qint64 got = in.read(reinterpret_cast<char*>(input.get()), kChunk);
        if (got <= 0) {
            break;
        }
        crc = crc32(crc, input.get(), static_cast<uInt>(got));
        zs.next_in = input.get();
        zs.avail_in = static_cast<uInt>(got);
        if (!Pump(zs, Z_NO_FLUSH, out, output.get())) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Pump needs this last call even for an empty input: it then writes the two bytes of an
        // empty stream, and with the checksum the file has six.
        zs.next_in = nullptr;
        zs.avail_in = 0;
        ok = Pump(zs, Z_FINISH, out, output.get());
    }
    deflateEnd(&zs);
    if (ok) {
        std::array<unsigned char, 4> tail{
            static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
            static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
        ok = WriteAll(out, tail.data(), 4);
    }
    if (ok) {
        // QFile buffers its writes, so a full disk may show only here.
        ok = out.flush();
    }
    return ok ? 0 : -1;
}

QByteArray DeflateWithCrc(const std::uint8_t* data, std::size_t size) {
    return RawDeflater().Compress(data, size);
}

// make_unique zeroes the structure, which selects zlib's default allocation as above.
RawDeflater::RawDeflater() : stream_(std::make_unique<z_stream>()) {
    open_ = deflateInit2(stream_.get(), kLevel, Z_DEFLATED, kWindowBits, kMemLevel,
                         Z_DEFAULT_STRATEGY) == Z_OK;
    usable_ = open_;
}

RawDeflater::~RawDeflater() {
    // Tests `open_` rather than `usable_`, because a stream whose reset failed still holds memory
    // to release.
    if (open_) {
        deflateEnd(stream_.get());
    }
}

QByteArray RawDeflater::Compress(const std::uint8_t* data, std::size_t size, CompressPace pace) {
    if (!usable_) {
        return {};
    }
    z_stream& zs = *stream_;
    // deflateBound is enough for one Z_FINISH call to end the stream.
    const uLong bound = deflateBound(&zs, static_cast<uLong>(size));
    QByteArray out(static_cast<qsizetype>(bound + 4), Qt::Uninitialized);
    zs.next_in = const_cast<Bytef*>(data);
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(bound);
    std::size_t left = size;
    int rc = Z_OK;
    if (pace == CompressPace::Yielding) {
        // Input given in pieces without a flush leaves the stream's bytes as they are.
        while (left > kYieldingPieceBytes && rc == Z_OK) {
            zs.avail_in = static_cast<uInt>(kYieldingPieceBytes);
            left -= kYieldingPieceBytes;
            rc = deflate(&zs, Z_NO_FLUSH);
            std::this_thread::yield();
        }
    }
    if (rc == Z_OK) {
        zs.avail_in = static_cast<uInt>(left);
        rc = deflate(&zs, Z_FINISH);
    }
    const qsizetype produced = static_cast<qsizetype>(zs.total_out);
    // The next input starts from the state a new stream has.
    usable_ = deflateReset(&zs) == Z_OK;
    if (rc != Z_STREAM_END) {
        return {};
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size));
    out.resize(produced + 4);
    auto* tail = reinterpret_cast<unsigned char*>(out.data() + produced);
    tail[0] = static_cast<unsigned char>(crc);
    tail[1] = static_cast<unsigned char>(crc >> 8);
    tail[2] = static_cast<unsigned char>(crc >> 16);
    tail[3] = static_cast<unsigned char>(crc >> 24);
    return out;
}
