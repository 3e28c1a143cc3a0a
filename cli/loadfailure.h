#pragma once

#include "engine/base/outcome.h"

#include <QString>

// What the console says when a source could not be loaded: "unsupported source: <detail>" when
// the tools cannot use the source, "cannot load SOURCE: <detail>" when this system failed (a
// work file that could not be written, a tool that could not start).
QString LoadFailureText(const QString& sourcePath, const Outcome& outcome);
