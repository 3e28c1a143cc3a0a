#pragma once

#include "engine/base/messageid.h"

#include <QString>

// The program's string table: texts by number, Korean in the source, translated through the
// installed language resources (context "StringTable").
QString StringText(MessageId id);

// The Korean text of an entry as it stands in the table; empty for an unknown number.
const char* StringSource(MessageId id);
