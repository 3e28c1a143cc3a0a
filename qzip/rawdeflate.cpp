/*
 * Streams a file through zlib in 256 KiB pieces, so its size never decides how much memory is
 * used. RawDeflateWithCrc reads and checksums the input and hands each piece to Drain, which
 * empties the compressor into the output. After the last piece a finishing pass closes the stream,
 * and only then is the checksum appended.
 */
#include "rawdeflate.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr int kLevel = 6;
constexpr int kWindowBits = -15; // raw deflate with a 2^15-byte window
constexpr int kMemLevel = 8;
constexpr std::size_t kChunk = 256 * 1024;

// Runs deflate over the stream's pending input and writes everything it produces.
bool Drain(z_stream& zs, int flush, std::FILE* out, std::vector<unsigned char>& buffer) {
    int rc = Z_OK;
    do {
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(buffer.size());
        rc = deflate(&zs, flush);
        if (rc == Z_STREAM_ERROR) {
            return false;
        }
        // A full buffer may hide more output, so the loop repeats; when finishing, it goes on
        // until zlib reports the stream's end.
        const std::size_t produced = buffer.size() - zs.avail_out;
        if (produced > 0 && std::fwrite(buffer.data(), 1, produced, out) != produced) {
            return false;
        }
    } while (zs.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    return true;
}

} // namespace

std::string RawDeflateWithCrc(std::FILE* in, std::FILE* out) {
    z_stream zs{};
    if (deflateInit2(&zs, kLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return "the compressor could not be set up";
    }
    std::vector<unsigned char> input(kChunk);
    std::vector<unsigned char> output(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    std::string error;
    for (;;) {
        const std::size_t got = std::fread(input.data(), 1, input.size(), in);
        if (got > 0) {
            crc = crc32(crc, input.data(), static_cast<uInt>(got));
            zs.next_in = input.data();
            zs.avail_in = static_cast<uInt>(got);
            if (!Drain(zs, Z_NO_FLUSH, out, output)) {
                error = "writing failed";
                break;
            }
        }
        // A short read means end of file or an error, and only ferror tells them apart.
        if (got < input.size()) {
            if (std::ferror(in)) {
                error = "reading failed";
            }
            break;
        }
    }
    // An empty file also passes here, giving a valid empty stream.
    if (error.empty()) {
        zs.next_in = nullptr;
        zs.avail_in = 0;
        if (!Drain(zs, Z_FINISH, out, output)) {
            error = "writing failed";
        }
    }
    deflateEnd(&zs);
    if (error.empty()) {
        // Low byte first: 0x12345678 is written as 78 56 34 12.
        const unsigned char tail[4] = {
            static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
            static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
        if (std::fwrite(tail, 1, 4, out) != 4) {
            error = "writing failed";
        }
    }
    return error;
}
