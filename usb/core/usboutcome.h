#pragma once

#include "engine/base/outcome.h"

#include <QString>

#include <utility>

// One message of the USB code in both of its forms: `detail` follows Outcome's wording rule (it
// starts in lower case, names the path or value and says the cause, no full stop) for the
// console's log and the tests; `text` is the operator's message in the language in force, as the
// dialog and clipvane-cli usb show it.
struct UsbMessage {
    QString detail;
    QString text;
    bool IsEmpty() const { return detail.isEmpty() && text.isEmpty(); }
};

// What an operation of the USB code gives: its Outcome and, on failure, the operator's text.
struct [[nodiscard]] UsbOutcome {
    Outcome outcome = Outcome::Success();
    QString text;

    explicit operator bool() const { return outcome.ok; }

    static UsbOutcome Success() { return {}; }
    static UsbOutcome Failure(const UsbMessage& message, MessageId messageId = MessageId::None) {
        return UsbOutcome{Outcome::Failure(message.detail, messageId), message.text};
    }
    UsbMessage Message() const { return {outcome.detail, text}; }
    // This failure with more said after it: the detail goes on after "; ", the text on a line of
    // its own.
    UsbOutcome Then(const UsbMessage& more) const {
        UsbOutcome joined = *this;
        joined.outcome.detail += QStringLiteral("; ") + more.detail;
        joined.text += u'\n' + more.text;
        return joined;
    }
};
