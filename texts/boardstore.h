#pragma once

#include "engine/base/outcome.h"
#include "engine/board/boardprofile.h"

#include <QString>
#include <QStringList>

class QSettings;

// The saved boards of the settings store, each in a section of its own ("Boards/NAME/...",
// beside "GLBSET", which stays as it is), and the name of the board used last
// ("LastBoard/name").

// The saved boards' names, sorted without regard to case.
QStringList BoardNames(QSettings& store);

// Refused with "no board is saved as NAME", or with a stored value out of its range.
BoardLookup ReadBoard(QSettings& store, const QString& name);

// Checks the profile (CheckBoardProfile) and saves it under its name. A board of that name is
// refused unless `replace`; a refusal changes nothing.
Outcome StoreBoard(QSettings& store, const BoardProfile& profile, bool replace);

// Refused, changing nothing, when no board of that name is saved. Forgets it as the last board.
Outcome RemoveBoard(QSettings& store, const QString& name);

// Empty when none is remembered.
QString ReadLastBoard(QSettings& store);
void StoreLastBoard(QSettings& store, const QString& name);
