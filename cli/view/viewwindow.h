#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <memory>

// The widget side of clipvane-cli: its application object, and the board view window that
// `clipvane-cli view` opens. Every other command runs without widgets or a display.

// A QApplication when `widgets`, else a QCoreApplication.
std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv, bool widgets);

// Plays the board file at `path` in the board view until the window is closed. Needs the
// QApplication of MakeCliApplication; returns the exit code.
int RunViewWindow(const QString& path, QSize moduleSize);
