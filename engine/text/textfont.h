#pragma once

#include <QString>

// The font families a text may use: any installed family (Qt's font database, which needs a
// QGuiApplication), the default one holding Hangul.

// True when the application can look fonts up and draw text (a QGuiApplication runs).
bool TextFontsAvailable();

// The default family: NanumGothic when installed, else the first family that holds Korean,
// else the application's default font's family.
QString DefaultTextFamily();

struct TextFamilyChoice {
    QString family;
    QString note; // why the family asked for is not used; empty when it is
};

// `wanted` when installed (compared case-insensitively), else the default with a note; an
// empty `wanted` gives the default without one.
TextFamilyChoice ChooseTextFamily(const QString& wanted);
