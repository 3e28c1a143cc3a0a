#pragma once

#include <QString>

// The program's string table: texts by number, Korean in the source, translated through the
// installed language resources (context "StringTable").
QString StringText(int id);

// The Korean text of an entry as it stands in the table; empty for an unknown number.
const char* StringSource(int id);
