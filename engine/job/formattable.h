#pragma once

#include "engine/job/convertparams.h"
#include "engine/writers/writercontext.h"

#include <span>

// One output format: which jobs pick it, and what the front end and the job need to know.
struct OutputFormat {
    enum class Pick { Equals, NotZero, Any };

    bool forImages;        // sourceIsImage of the jobs it serves
    Pick pick;             // how imageFormat (stills) or movieFormat (movies) selects it
    int value;             // for Pick::Equals
    const char* extension; // ".qmb"
    const char* saveTitle;
    const char* saveFilter; // "|"-separated description and pattern pairs
    WriterFunction writer;
    int moduleLimit; // the most modules the format can hold; 0 for no limit
};

// The format a job writes: the first entry, in table order, that matches its sourceIsImage
// and format field. There always is one.
const OutputFormat& FormatFor(const ConvertParams& params);

// The whole table, in the order it is tested.
std::span<const OutputFormat> OutputFormats();

// Whether the format's writer reads the source itself (the movie stream) rather than the
// preview frames: its job needs no preview frames but the thumbnail.
bool ReadsSourceItself(const OutputFormat& format);
