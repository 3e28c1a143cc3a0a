/*
 * Inflates a raw deflate stream piece by piece through one fixed buffer and checks it against an
 * expected length and the CRC-32 stored behind it. Each piece updates a running checksum and goes
 * to the sink at once, so the whole output is never held here. The length and the stored CRC-32
 * are compared only after the stream has ended, so a sink may already have received data when the
 * result turns out not ok.
 */
#include "engine/readers/boardfilechunk.h"

#include "engine/base/bytes.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A negative window size tells zlib to expect raw deflate with no header or trailer, so zlib
// verifies no checksum itself and the CRC-32 is computed here.
constexpr int kRawWindowBits = -15;
constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr std::uint64_t kMaxFeed = 1u << 30; // avail_in is 32-bit

} // namespace

std::uint64_t MaxInflatedBytes(std::uint64_t streamBytes) {
    // A deflate match copies at most 258 bytes and costs at least one bit of a Huffman code
    // per length and per distance; 1032 output bytes per input byte is the ceiling.
    return streamBytes * 1032 + 1032;
}

ChunkInflation InflateChunk(std::span<const std::uint8_t> chunk, std::uint64_t expectedBytes,
                            const InflatedPieceSink& sink) {
    ChunkInflation result;
    z_stream zs{};
    if (inflateInit2(&zs, kRawWindowBits) != Z_OK) {
        result.problem = QStringLiteral("the inflater could not be started");
        return result;
    }
    std::array<std::uint8_t, kPieceBytes> piece{};
    std::uint64_t fed = 0;
    std::uint64_t produced = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool ended = false;
    while (result.problem.isEmpty() && !ended) {
        // New input is handed over only once zlib has used up the last slice; a chunk above 1 GiB
        // takes several.
        if (zs.avail_in == 0 && fed < chunk.size()) {
            const std::uint64_t take = std::min<std::uint64_t>(chunk.size() - fed, kMaxFeed);
            zs.next_in = const_cast<Bytef*>(chunk.data() + fed);
            zs.avail_in = static_cast<uInt>(take);
            fed += take;
        }
        // Compared after the call to recognise one that neither consumed nor produced anything,
        // which would otherwise loop forever.
        const uInt inBefore = zs.avail_in;
        // One byte beyond the expected size is enough to tell that the data is too long.
        const auto room =
            static_cast<uInt>(std::min<std::uint64_t>(piece.size(), expectedBytes + 1 - produced));
        zs.next_out = piece.data();
        zs.avail_out = room;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t got = room - zs.avail_out;
        // Tested before the sink is called, so the surplus byte is never passed on. With 100000
        // expected, the rooms are at most 65536 and then 34465, one more than the 34464 still due.
        if (produced + got > expectedBytes) {
            result.problem = QStringLiteral("inflates to more than %1 bytes").arg(expectedBytes);
            break;
        }
        if (got > 0) {
            crc = crc32(crc, piece.data(), static_cast<uInt>(got));
            if (sink) {
                sink(produced, piece.data(), got);
            }
            produced += got;
        }
        switch (rc) {
        case Z_STREAM_END:
            ended = true;
            break;
        case Z_OK:
        case Z_BUF_ERROR:
            // Z_BUF_ERROR alone is not fatal; only a call without progress ends the loop, as
            // truncation when all input is used up.
            if (got == 0 && zs.avail_in == inBefore && (zs.avail_in == 0 && fed == chunk.size())) {
                result.problem = QStringLiteral("deflate data ends before its last block");
            } else if (got == 0 && zs.avail_in == inBefore && zs.avail_in > 0) {
                result.problem = QStringLiteral("deflate data is damaged (no progress)");
            }
            break;
        case Z_MEM_ERROR:
            result.problem = QStringLiteral("the inflater ran out of memory");
            break;
        default:
            result.problem = QStringLiteral("deflate data is damaged (%1)")
                                 .arg(QString::fromLatin1(zs.msg ? zs.msg : "invalid data"));
            break;
        }
    }
    // Input zlib left unread is not part of the stream: 100 bytes fed with 10 left gives 90, so
    // the CRC-32 lies at 90 to 93 and usedBytes becomes 94.
    const std::uint64_t streamBytes = fed - zs.avail_in;
    inflateEnd(&zs);
    if (!result.problem.isEmpty()) {
        return result;
    }
    if (produced != expectedBytes) {
        result.problem =
            QStringLiteral("inflates to %1 bytes instead of %2").arg(produced).arg(expectedBytes);
        return result;
    }
    if (chunk.size() - streamBytes < 4) {
        result.problem = QStringLiteral("no room for the CRC-32 after %1 bytes of deflate data")
                             .arg(streamBytes);
        return result;
    }
    const std::uint32_t stored = GetLe32(chunk.data() + streamBytes);
    if (stored != static_cast<std::uint32_t>(crc)) {
        result.problem = QStringLiteral("CRC-32 is 0x%1, the data gives 0x%2")
                             .arg(stored, 8, 16, QLatin1Char('0'))
                             .arg(static_cast<std::uint32_t>(crc), 8, 16, QLatin1Char('0'));
        return result;
    }
    result.usedBytes = streamBytes + 4;
    result.ok = true;
    return result;
}
