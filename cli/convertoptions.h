#pragma once

#include "engine/board/convertparams.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of `clipvane-cli convert`: the job it describes, checked (CheckJob's parts)
// for everything that does not need the source to be loaded.
struct ConvertOptions {
    ConvertParams job;        // paths absolute; the format from the output's extension
    bool wholePreview = true; // no --crop given: the crop becomes the whole preview
    bool json = false;        // print the result as one JSON object
    bool thumbnail = true;    // write NAME.bmp beside the output (--no-thumbnail: not)
};

// Parses the arguments after "convert". Empty, with `error` set, when they are wrong.
std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error);
