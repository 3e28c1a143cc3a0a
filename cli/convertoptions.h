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

    // The batch form, SOURCE... --out-dir DIR: every source to DIR/NAME.EXT, movies in
    // job.format, stills in stillFormat; job.sourcePath and job.outputPath are empty.
    bool batch = false;
    QStringList sources; // absolute
    QString outDir;      // absolute
    BoardFormat stillFormat = BoardFormat::Qia;
    int jobs = 1;         // items side by side; 0 for auto
    bool skipBad = false; // run the items that passed their check when some did not
};

// --jobs N|auto: N from 1 to 64, 0 for auto; empty, with `error` set, when it is neither.
std::optional<int> ParseJobs(const QString& text, QString& error);

// Parses the arguments after "convert". Empty, with `error` set, when they are wrong.
std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error);
