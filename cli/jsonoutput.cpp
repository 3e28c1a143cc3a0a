/*
 * Turns command results into Qt JSON values and writes them as lines. BoardFileReportJson sends
 * the header values through JsonFieldValue and returns its object, which a caller can hand to
 * PrintJsonLine.
 */
#include "cli/jsonoutput.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

void PrintJsonLine(const QJsonObject& object) {
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
}

double RoundedRate(double rate) {
    // 30.30303 becomes 30303.03, rounds to 30303 and comes back as 30.303.
    return std::round(rate * 1000.0) / 1000.0;
}

QJsonValue JsonFieldValue(const QString& text) {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    // JSON readers keep integers exactly up to 2^53.
    if (ok && !text.startsWith(u'+') && qAbs(n) <= (Q_INT64_C(1) << 53)) {
        // The bound makes the cast to double exact: "9007199254740992" becomes a number, while
        // "9007199254740993", "+5" and "1.5" stay strings.
        return QJsonValue(static_cast<double>(n));
    }
    return QJsonValue(text);
}

QJsonObject BoardFileReportJson(const QString& path, const BoardFileReport& report) {
    QJsonObject object;
    object.insert(QStringLiteral("file"), path);
    for (const BoardFileField& field : report.fields) {
        object.insert(field.key, JsonFieldValue(field.value));
    }
    object.insert(QStringLiteral("notes"), QJsonArray::fromStringList(report.notes));
    object.insert(QStringLiteral("problems"), QJsonArray::fromStringList(report.problems));
    object.insert(QStringLiteral("ok"), report.Sound());
    return object;
}
