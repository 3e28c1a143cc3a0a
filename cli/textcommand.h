#pragma once

#include <QCoreApplication>

#include <memory>

// `clipvane-cli text` draws with Qt's fonts, which need a QGuiApplication; without a display
// it runs on the offscreen platform.

// True when the arguments run the text command (not its help).
bool TextNeedsFonts(int argc, char** argv);

// A QGuiApplication; QT_QPA_PLATFORM becomes "offscreen" when no platform or display is named.
std::unique_ptr<QCoreApplication> MakeTextApplication(int& argc, char** argv);
