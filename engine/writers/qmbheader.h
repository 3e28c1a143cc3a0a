#pragma once

#include "engine/board/qmblayout.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

class BoardRandom;

// The 64-byte header and the length table of the movie stream container (.qmb).

using QmbHeader = std::array<std::uint8_t, kQmbHeaderBytes>;

struct QmbHeaderValues {
    bool qmc1 = false;            // "QMC1" layout instead of "QMB2"
    std::uint32_t imageWidth = 0; // board size in pixels, not rounded
    std::uint32_t imageHeight = 0;
    int fps = 30;                   // at least 1
    std::uint32_t unitCount = 0;    // access units in the table
    std::uint32_t maxUnitBytes = 0; // the largest access unit
};

// Fills the header with 32 words from `random`, then writes the fields over bytes 0 to 33
// (QMB2) or 0 to 35 (QMC1). The rest stays filler.
QmbHeader BuildQmbHeader(const QmbHeaderValues& values, BoardRandom& random);

// The length table (low 16 bits of each length) followed by the zero bytes up to the data
// offset.
QByteArray BuildQmbTable(const std::vector<std::uint32_t>& lengths);
