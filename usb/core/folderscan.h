#pragma once

#include <QString>
#include <QStringList>

// True for the extensions of the movie playback files, .qma, .qmb and .qmd in any letter case;
// the extension runs from the name's last dot to its end.
bool IsMoviePlaybackName(const QString& fileName);

// The names (not paths) of the movie playback files directly in `folder`, by name. Hidden files,
// folders and anything that is not a file are skipped. Empty for an empty path or a folder that
// cannot be listed.
QStringList ScanFolder(const QString& folder);
