#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class BoardRandom;

// The access-unit lengths of one stream, in stream order, as the length tool lists them.
struct UnitLengths {
    std::vector<std::uint32_t> lengths;
    std::uint32_t maxLength = 0; // 0 when empty
    std::uint64_t total = 0;     // sum of all lengths
};

// One length per non-empty line: the line's leading decimal integer, 0 when it has none.
UnitLengths ParseUnitLengths(const QByteArray& text);

// The list file parsed; empty when it cannot be opened.
UnitLengths ReadUnitLengths(const QString& listPath);

// The four bytes that replace one access unit's start code: `value` (little-endian) at `at`.
struct StartCodeWrite {
    std::uint64_t at = 0;
    std::uint32_t value = 0;
};

// Draws two values r1, r2 per unit, in list order, and gives the word r1 * 65536 + r2 for each
// unit whose four bytes all lie inside a stream of `streamSize` bytes.
std::vector<StartCodeWrite> StartCodeWrites(const std::vector<std::uint32_t>& lengths,
                                            std::uint64_t streamSize, BoardRandom& random);

// Applies the writes, in order, to the stream's bytes [base, base + size) held in `bytes`; a
// write that reaches across the end goes on in the next part. `next` is the first write that
// may still touch the part: 0 for the first part, then as the call left it.
void ApplyStartCodeWrites(char* bytes, qint64 size, std::uint64_t base,
                          const std::vector<StartCodeWrite>& writes, std::size_t& next);

// Overwrites the first four bytes of every access unit with two drawn values r1, r2 as the
// little-endian word r1 * 65536 + r2. Two values are drawn per unit; a unit whose four bytes do
// not all lie inside the stream is left as it is.
void ReplaceStartCodes(QByteArray& stream, const std::vector<std::uint32_t>& lengths,
                       BoardRandom& random);
