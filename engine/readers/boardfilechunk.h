#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

// A compressed chunk of the board files: a raw deflate stream followed by the CRC-32 of the
// data it holds, least significant byte first.

// Receives the inflated data in order, piece by piece: offset of the piece, its bytes.
using InflatedPieceSink =
    std::function<void(std::uint64_t offset, const std::uint8_t* data, std::size_t size)>;

struct ChunkInflation {
    bool ok = false;
    QString problem;             // what is wrong, in words, when not ok
    std::uint64_t usedBytes = 0; // the deflate stream and the CRC-32 behind it, when ok
};

// Inflates the deflate stream at the start of `chunk`, which must hold exactly
// `expectedBytes`, and checks the CRC-32 behind it. Never produces more than one byte beyond
// `expectedBytes` and never reads outside `chunk`. Bytes after the CRC-32 are the caller's.
ChunkInflation InflateChunk(std::span<const std::uint8_t> chunk, std::uint64_t expectedBytes,
                            const InflatedPieceSink& sink = {});

// The largest output a deflate stream of `streamBytes` can give (about 1032 to 1).
std::uint64_t MaxInflatedBytes(std::uint64_t streamBytes);
