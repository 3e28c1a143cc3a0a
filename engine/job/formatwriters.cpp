/*
 * Turns a board format into the function that writes it, through a constant table indexed by the
 * enum's value.
 */
#include "engine/job/formatwriters.h"

#include "engine/board/formattable.h"
#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"
#include "engine/writers/stillwriter.h"

#include <array>
#include <cstddef>

namespace {

struct FormatWriter {
    BoardFormat format;
    WriterFunction writer;
};

// In the order of BoardFormat, as the facts table.
constexpr std::array<FormatWriter, 6> kWriters{{
    {BoardFormat::Qmb2, &WriteQmbFile},
    {BoardFormat::Qmc1, &WriteQmbFile},
    {BoardFormat::Qma, &WriteQmaFile},
    {BoardFormat::Qmd, &WriteQmdFile},
    {BoardFormat::Qia, &WriteQiaFile},
    {BoardFormat::Qib, &WriteQibFile},
}};

// Row i must hold the format whose value is i: with the Qma and Qmd rows swapped this returns
// false at i = 2, and the build stops instead of handing out the wrong writer.
constexpr bool InFormatOrder() {
    for (std::size_t i = 0; i < kWriters.size(); ++i) {
        if (static_cast<std::size_t>(kWriters[i].format) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InFormatOrder(), "one writer per format, in the order of BoardFormat");

} // namespace

// The cast value is used directly as the index, so `format` must be one of the formats listed in
// the table.
WriterFunction WriterOf(BoardFormat format) {
    return kWriters[static_cast<std::size_t>(format)].writer;
}
