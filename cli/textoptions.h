#pragma once

#include "engine/board/convertparams.h"
#include "engine/text/textdesign.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of `clipvane-cli text`: the text, the board and the output, with every
// value checked that needs no font (CheckTextDesign and CheckJob's parts).
struct TextOptions {
    TextDesign text;
    ConvertParams job; // the output path absolute, the format from its extension; no source
    bool json = false;
};

// Parses the arguments after "text". Empty, with `error` set, when they are wrong.
std::optional<TextOptions> ParseTextOptions(const QStringList& args, QString& error);
