#pragma once

#include "engine/board/convertparams.h"
#include "engine/board/jobcheck.h"

#include <QString>

#include <cstdint>

// The writers' own guard against a board their headers cannot describe (CheckJob refuses such
// a job first): checks that the board has pixels and that its sides fit the header of a
// `formatName` file (kBoardSideMax), and gives the sides. Empty when it fits, otherwise the reason
// for the operator.
QString CheckBoardSize(const ConvertParams& p, QLatin1String formatName, std::uint64_t& width,
                       std::uint64_t& height);
