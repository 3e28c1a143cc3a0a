#pragma once

#include "engine/readers/boardfilereader.h"

#include <cstdint>
#include <span>

// Decodes every picture of `bytes` (ffmpeg from `ffmpegPath` for .qmb) only to see that they
// decode: keeps none, and reports what the readers and the decoder found, with the count.
BoardDecoding CheckBoardFileDecoding(std::span<const std::uint8_t> bytes,
                                     const QString& ffmpegPath);
