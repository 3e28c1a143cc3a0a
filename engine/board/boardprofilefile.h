#pragma once

#include "engine/base/outcome.h"
#include "engine/board/boardprofile.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A board profile as a JSON file, for export and import:
//   {"version": 1, "name": "Shop front", "modulesAcross": 8, "modulesDown": 4,
//    "moduleWidth": 32, "moduleHeight": 32, "movieFormat": "QMB2", "stillFormat": "QIA",
//    "fps": 30, "stillFilter": {"enabled": false, "level": 0},
//    "colourCorrection": {"enabled": true, "gamma": 2.5, "brightness": 80,
//                         "white": [100, 95, 90]}}
// "gamma" is one number, or three (red, green, blue) when they differ. Every field is required.

inline constexpr int kBoardProfileVersion = 1;

QJsonObject BoardProfileJson(const BoardProfile& profile);
BoardLookup BoardProfileFromJson(const QJsonObject& object);

// The file's bytes (indented JSON), and back: a malformed or truncated file, another version, a
// missing field, a value of the wrong type or out of its range is refused.
QByteArray BoardProfileFileBytes(const BoardProfile& profile);
BoardLookup ParseBoardProfileFile(const QByteArray& bytes);

// Written whole or not at all; the refusals name the path and the system's cause.
Outcome SaveBoardProfileFile(const BoardProfile& profile, const QString& path);
BoardLookup LoadBoardProfileFile(const QString& path);
