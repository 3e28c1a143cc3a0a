/*
 * Builds the JSON result of a finished conversion from two sources: the ConversionResult, and the
 * output file itself, which is reopened and inspected. ResultJson must therefore run once the
 * output is in place; it takes the frame count and rate from the header through EffectiveFps.
 */
#include "cli/conversionresultjson.h"

#include "cli/jsonoutput.h"
#include "engine/readers/boardfilereader.h"

#include <QFileInfo>
#include <QJsonValue>

namespace {

// The frames per second the board plays the written file at, from its header; null for a
// still picture.
QJsonValue EffectiveFps(const BoardFileReport& report) {
    for (const BoardFileField& field : report.fields) {
        // Text that is not a number reads as 0 and is skipped with real zeros, which also keeps
        // the divisions below from dividing by zero.
        const double value = field.value.toDouble();
        if (value <= 0) {
            continue;
        }
        // A period of 60 gives 1800 / 60 = 30 fps.
        if (field.key == QLatin1String("framePeriod")) {
            return RoundedRate(1800.0 / value); // in 1/1800 s
        }
        // An interval of 40 ms gives 25 fps; the format test keeps a still's interval from being
        // reported as a rate.
        if (field.key == QLatin1String("frameIntervalMs") && report.format.startsWith("QM")) {
            return RoundedRate(1000.0 / value);
        }
    }
    return QJsonValue::Null;
}

} // namespace

QJsonObject ResultJson(const QString& outputPath, const ConversionResult& result) {
    QJsonObject object;
    object.insert(QStringLiteral("output"), outputPath);
    object.insert(QStringLiteral("size-bytes"), static_cast<double>(QFileInfo(outputPath).size()));
    object.insert(QStringLiteral("size-kb"), static_cast<double>(result.outputKb));
    object.insert(QStringLiteral("thumbnail"),
                  result.thumbnailWritten ? QJsonValue(result.thumbnailPath) : QJsonValue::Null);
    if (!result.thumbnailWritten) {
        object.insert(QStringLiteral("thumbnail-missing"), result.thumbnailMissing);
    }
    // These stand if the file cannot be opened: the job's own frame count, and a null rate.
    QJsonValue frames = result.frames;
    QJsonValue fps = QJsonValue::Null;
    BoardFileBytes file;
    if (file.Open(outputPath)) {
        const BoardFileReport report = InspectBoardFile(file.Bytes());
        for (const BoardFileField& field : report.fields) {
            if (field.key == QLatin1String("frameTotal")) {
                frames = JsonFieldValue(field.value);
            }
        }
        fps = EffectiveFps(report);
    }
    object.insert(QStringLiteral("frames"), frames);
    object.insert(QStringLiteral("fps"), fps);
    return object;
}
