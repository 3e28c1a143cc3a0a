/*
 * Runs DecodeBoardFile with a callback that ignores each picture and returns true.
 */
#include "engine/readers/boardfiledecodecheck.h"

BoardDecoding CheckBoardFileDecoding(std::span<const std::uint8_t> bytes,
                                     const QString& ffmpegPath) {
    return DecodeBoardFile(bytes, ffmpegPath, [](int, const QImage&) { return true; });
}
