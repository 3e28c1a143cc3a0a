#include "engine/base/systemerror.h"

#include <QStringList>

#include <cstring>

QString SystemErrorText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

bool HoldsSystemErrorText(const QString& text) {
    static const QStringList texts = [] {
        QStringList all;
        for (int e = 1; e < 256; ++e) {
            const QString known = SystemErrorText(e);
            if (!known.startsWith(QLatin1String("Unknown error"))) {
                all << known;
            }
        }
        return all;
    }();
    for (const QString& known : texts) {
        if (text.contains(known)) {
            return true;
        }
    }
    return false;
}
