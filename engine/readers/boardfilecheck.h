#pragma once

#include "engine/base/outcome.h"

#include <QString>

// What a board file on disk holds, as the checks of `clipvane-cli info` find it (the header,
// the table and the sums; nothing is decoded).
enum class BoardFileVerdict {
    Sound,
    Unreadable,   // the file cannot be opened or read
    NotBoardFile, // it begins with no board file magic (a picture renamed, an empty file)
    OtherFormat,  // a sound or damaged file of a format its name's extension does not say
    Damaged,      // the format its name says, with broken promises of the layout
};

struct BoardFileCheck {
    // The detail names the path and the problem: "/clips/a.qmb is damaged: headerCrc is ...".
    Outcome outcome;
    BoardFileVerdict verdict = BoardFileVerdict::Sound;
    QString problem;  // the reader's first problem, or the system's cause; empty when sound
    QString heldName; // for OtherFormat: the name of the format the file holds ("QMA")
};

// Checks that the file at `path` is a sound board file of the format its extension names.
BoardFileCheck CheckBoardFileAt(const QString& path);
