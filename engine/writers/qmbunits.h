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

// Overwrites the first four bytes of every access unit with two drawn values r1, r2 as the
// little-endian word r1 * 65536 + r2. Two values are drawn per unit; a unit whose four bytes do
// not all lie inside the stream is left as it is.
void ReplaceStartCodes(QByteArray& stream, const std::vector<std::uint32_t>& lengths,
                       BoardRandom& random);
