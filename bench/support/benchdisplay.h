#pragma once

// Where the window benchmarks draw.

#include <QtGlobal>

// Before the application is made: offscreen when there is no display to draw on and no
// platform was asked for.
inline void DrawOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
