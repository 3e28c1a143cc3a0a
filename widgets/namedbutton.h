#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button of `parent` named `objectName`, its text also its accessible name, that never
// becomes the dialog's default button by taking the focus.
QPushButton* MakeNamedButton(QWidget* parent, const QString& text, const char* objectName);
