#pragma once

#include <QString>

// The result of one engine operation: success, or failure with what the operator needs to know.
// `messageId` names an entry of the string table (0 when none applies); `detail` says what went
// wrong in plain words for the console front end and for test output.
struct Outcome {
    bool ok = false;
    int messageId = 0;
    QString detail;

    static Outcome Success() { return Outcome{true, 0, {}}; }
    static Outcome Failure(QString detail, int messageId = 0) {
        return Outcome{false, messageId, std::move(detail)};
    }
    explicit operator bool() const { return ok; }
};
