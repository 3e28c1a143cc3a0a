/*
 * Tells which board file format some bytes begin with and hands out its layout facts. Results
 * point into one constant table, so they stay valid for the whole run.
 */
#include "engine/readers/boardfileformat.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<BoardFormatInfo, 6> kFormats{{
    {BoardFormat::Qmb2, "QMB2", BoardFamily::MovieStream, "qmb", 3, 2},
    {BoardFormat::Qmc1, "QMC1", BoardFamily::MovieStream, "qmb", 3, 2},
    {BoardFormat::Qma, "QMA2", BoardFamily::FrameSequence, "qma", 3, 2},
    {BoardFormat::Qmd, "QMD1", BoardFamily::FrameSequence, "qmd", 4, 4},
    {BoardFormat::Qia, "QIA1", BoardFamily::Still, "qia", 2, 0},
    {BoardFormat::Qib, "QIB1", BoardFamily::Still, "qib", 0, 0},
}};

} // namespace

std::span<const BoardFormatInfo> BoardFormats() {
    return kFormats;
}

const BoardFormatInfo& InfoOf(BoardFormat format) {
    // The enum value is the row number, so kFormats must keep the order of BoardFormat: Qmd is 3,
    // the QMD1 row.
    return kFormats[static_cast<std::size_t>(format)];
}

const BoardFormatInfo* FindBoardFormat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) {
        return nullptr;
    }
    for (const BoardFormatInfo& f : kFormats) {
        // Compares four bytes, because the fifth in magic is the string's terminator.
        if (std::memcmp(bytes.data(), f.magic, 4) == 0) {
            return &f;
        }
    }
    return nullptr;
}
