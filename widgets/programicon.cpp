/*
 * Loads the icon from the Qt resources compiled into the program.
 */
#include "widgets/programicon.h"

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/clipvane/icons/clipvane.xpm"));
}
