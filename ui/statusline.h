#pragma once

#include <QString>

class QLabel;

// What the converter window's status line shows: a plain text, or the result of a written
// file (its name, size, a note, and a link to its folder).
struct StatusLine {
    QString text = QStringLiteral("Ready");
    QString output; // the written file; empty: `text` is shown
    qint64 outputKb = 0;
    QString note; // follows the size; may be empty
};

// Shows `line` on `label`: the result as "Done: NAME — SIZE KB" with the name elided in the
// middle so that it, the size and the link fit the line, and the full path as its tooltip.
void ShowStatusLine(QLabel* label, const StatusLine& line);
