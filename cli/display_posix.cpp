/*
 * Judges by environment variables alone; no connection to a display is tried.
 */
#include "cli/commands.h"

#include <QtGlobal>

bool DisplayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
