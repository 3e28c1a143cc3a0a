#pragma once

#include "engine/board/boardformat.h"
#include "engine/board/convertparams.h"
#include "engine/writers/writercontext.h"

// The writer of each board format: the job's half of the format table, above the writers.
WriterFunction WriterOf(BoardFormat format);

// The writer of the job's format.
inline WriterFunction WriterFor(const ConvertParams& params) {
    return WriterOf(params.format);
}
