#pragma once

#include "engine/base/messageid.h"

#include <QString>

// The result of one engine operation: success, or failure with what the operator needs to know.
// `messageId` names the string-table entry the dialogs show (MessageId::None when none applies).
// `detail` is what the console prints and the tests read; it follows one wording rule: it starts
// in lower case, names the path or value concerned and says the cause ("cannot create
// /out/a.qmb: permission denied", "modules down must be 1 to 1024 (got 0)"), with no full stop.
struct [[nodiscard]] Outcome {
    bool ok = false;
    MessageId messageId = MessageId::None;
    QString detail;

    static Outcome Success() { return Outcome{true, MessageId::None, {}}; }
    static Outcome Failure(QString detail, MessageId messageId = MessageId::None) {
        return Outcome{false, messageId, std::move(detail)};
    }
    explicit operator bool() const { return ok; }
};
