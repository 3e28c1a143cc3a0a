#pragma once

#include <QString>
#include <QStringList>

// What the program's arguments (without its own name) ask for:
//   clipvane                 the converter window
//   clipvane FILE ...        the window with FILE loaded as the source (the rest is ignored),
//                            or the board view when FILE is a board file (by its extension or
//                            its first four bytes, as the desktop's file types tell them)
//   clipvane --view FILE     the board view on FILE, whatever it holds (also --view=FILE)
struct StartRequest {
    enum class Kind {
        Window,    // `file` (may be empty) is loaded as the source
        BoardView, // `file` is played in the board view
        Wrong,     // `problem` says what is wrong with the arguments
    };
    Kind kind = Kind::Window;
    QString file;
    QString problem;
};

StartRequest ReadStartArguments(const QStringList& arguments);

// True when `path` names a board file: one of the board formats' extensions (any case), or
// content that begins with a board format's magic.
bool IsBoardFile(const QString& path);
