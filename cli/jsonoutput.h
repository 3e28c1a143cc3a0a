#pragma once

#include "engine/readers/boardfilereport.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The --json forms of the commands: one compact JSON object per line on standard output.

void PrintJsonLine(const QJsonObject& object);

// A rate for the JSON forms: rounded to three decimals (30.303, not 30.303030303030305).
double RoundedRate(double rate);

// A field's text as JSON: a whole decimal number as a number, anything else as a string.
QJsonValue JsonFieldValue(const QString& text);

// `info`'s report of one file with the text form's keys: "file", every header field, "notes"
// and "problems" as arrays, and "ok".
QJsonObject BoardFileReportJson(const QString& path, const BoardFileReport& report);
