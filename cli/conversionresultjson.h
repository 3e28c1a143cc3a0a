#pragma once

#include "engine/job/conversionjob.h"

#include <QJsonObject>
#include <QString>

// The result object of `convert --json` and `text --json`: output, size-bytes, size-kb,
// thumbnail (or null with thumbnail-missing), frames and the effective fps, the last two as
// the written file's header gives them.
QJsonObject ResultJson(const QString& outputPath, const ConversionResult& result);
