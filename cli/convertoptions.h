#pragma once

#include "engine/job/formattable.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of `clipvane-cli convert`, checked for everything that does not need the
// source to be loaded.
struct ConvertOptions {
    QString sourcePath;                   // absolute
    QString outputPath;                   // absolute
    const OutputFormat* format = nullptr; // from the output's extension
    int modulesAcross = 8;
    int modulesDown = 4;
    int moduleWidth = 16;
    int moduleHeight = 16;
    int fps = 30;
    bool wholePreview = true; // no --crop given
    int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    bool filterEnabled = false;
    int filterLevel = 0;
    bool qmc1 = false;
    bool json = false; // print the result as one JSON object
    bool help = false;
};

// Parses the arguments after "convert". Empty, with `error` set, when they are wrong.
std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error);

// The movieFormat or imageFormat value that selects `options.format` in the job's table.
int FormatFieldFor(const ConvertOptions& options);
