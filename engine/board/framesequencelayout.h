#pragma once

#include <cstdint>

// Sizes of the frame-sequence file layout: 64-byte header, frame table, 16-byte aligned chunks.

// A compressed frame of `compressedBytes` as stored: zero bytes up to the next multiple of 16.
constexpr std::uint64_t ChunkBytesFor(std::uint64_t compressedBytes) {
    return (compressedBytes + 15) & ~std::uint64_t(15);
}

// The header's maxChunkBytes: the largest chunk rounded up to a multiple of 256.
constexpr std::uint64_t MaxChunkBytesFor(std::uint64_t largestChunk) {
    return (largestChunk + 255) & ~std::uint64_t(255);
}

// Where the chunks begin: the end of a table of `frames` entries, rounded up to 16.
constexpr std::uint64_t DataOffsetFor(std::uint64_t frames, std::uint64_t entryBytes) {
    return (64 + frames * entryBytes + 15) & ~std::uint64_t(15);
}

// How many frames the board keeps one of: a kept frame's pixels over the step never exceed 24576.
constexpr std::uint32_t FrameStepFor(std::uint64_t evenPixels) {
    return static_cast<std::uint32_t>((evenPixels + 24575) / 24576);
}
