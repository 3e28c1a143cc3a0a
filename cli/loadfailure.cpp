/*
 * Chooses between two console messages by the outcome's message id; the source path appears only
 * in the second.
 */
#include "cli/loadfailure.h"

QString LoadFailureText(const QString& sourcePath, const Outcome& outcome) {
    if (outcome.messageId == MessageId::UnsupportedFormat ||
        outcome.messageId == MessageId::NoPicture) {
        return QStringLiteral("unsupported source: ") + outcome.detail;
    }
    return QStringLiteral("cannot load %1: %2").arg(sourcePath, outcome.detail);
}
