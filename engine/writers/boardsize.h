#pragma once

#include "engine/job/convertparams.h"

#include <QString>

#include <cstdint>

// The largest board side the 16-bit header size fields hold.
constexpr std::uint64_t kMaxBoardDimension = 65535;

// Checks that the board has pixels and that its sides fit the header of a `formatName` file,
// and gives the sides. Empty when it fits, otherwise the reason for the operator.
QString CheckBoardSize(const ConvertParams& p, QLatin1String formatName, std::uint64_t& width,
                       std::uint64_t& height);
