#pragma once

#include <QIcon>

// The program's icon (the window icons and the about box).
QIcon ProgramIcon();
