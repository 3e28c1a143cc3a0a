#pragma once

#include "engine/readers/boardfilereport.h"

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

// The movie stream container .qmb (QMB2 and QMC1): a 64-byte header, a table of access-unit
// lengths (low 16 bits each) and an H.264 stream whose start codes were overwritten.

// framePeriod = 1800 / fps.
inline constexpr std::uint32_t kQmbPeriodUnitsPerSecond = 1800;
// Where the header holds frameTotal; QMC1 swaps it with the reserved word.
constexpr std::size_t QmbFrameTotalAt(bool qmc1) {
    return qmc1 ? 28 : 12;
}

struct QmbReading {
    BoardFileReport report;
    bool decodable = false; // the table and a non-empty stream lie inside the file
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    std::uint64_t streamOffset = 0; // dataOffset
    std::uint64_t streamBytes = 0;
    // Stream offset of every access unit, in table order. When the table fits the stream these
    // are the true unit starts (lengths of 65536 bytes or more found again from the stream);
    // otherwise the running sums of the entries, as the board would take them.
    std::vector<std::uint64_t> unitStarts;
};

// Reads every header field and checks every promise of the layout: header CRC and, for QMC1,
// the check word; table and padding; that the lengths add up to the stream and that every
// access unit after the first begins with a picture where the table puts it.
QmbReading ReadQmbFile(std::span<const std::uint8_t> bytes);

// The stream with the start code 00 00 00 01 put back at every unit start whose four bytes
// lie inside it. Empty when the reading is not decodable.
QByteArray RestoreQmbStream(std::span<const std::uint8_t> bytes, const QmbReading& reading);

// How table entries that lost a multiple of `entryWrap` (65536 in the files) are read back:
// the stream offset of every unit, so that the units fill the stream, every unit after the
// first begins an access unit, none is longer than `maxUnitBytes` and one is exactly that long;
// `wraps` multiples are given out in all. The search tries the smallest lengths first,
// remembers dead ends, gives up after a fixed number of steps and, after the first placement,
// looks on for a second one.
struct LongUnitPlacement {
    std::vector<std::uint64_t> starts; // empty when no placement was found
    bool ambiguous = false;            // a second placement fits as well
};
LongUnitPlacement PlaceLongUnits(std::span<const std::uint8_t> stream,
                                 const std::vector<std::uint32_t>& entries, std::uint64_t wraps,
                                 std::uint64_t maxUnitBytes, std::uint64_t entryWrap);

// The boundary rule of the access-unit tool: a 4-byte start code whose NAL unit has type 1, 5
// or 8 in its low four bits and a next byte with its top bit set begins an access unit.
// `at` is where the start code's four bytes are (their values are not looked at).
bool BeginsAccessUnit(std::span<const std::uint8_t> stream, std::uint64_t at);
