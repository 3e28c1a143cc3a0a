/*
 * Reads and writes the queue's two settings, the output folder and the number of items run at
 * once. Folders leave and enter the store with a closing slash, and unusable numbers fall back to
 * one item.
 */
#include "texts/queuesettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool IsFolder(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

QString ReadQueueOutputFolder(QSettings& store, const QString& lastOutputFolder) {
    const QString stored = store.value(QStringLiteral("Queue/OutputFolder")).toString();
    // A stored folder is returned without a look at the disk; only the fallbacks below must exist.
    if (!stored.isEmpty()) {
        return WithSlash(stored);
    }
    if (IsFolder(lastOutputFolder)) {
        return WithSlash(lastOutputFolder);
    }
    for (const auto location :
         {QStandardPaths::MoviesLocation, QStandardPaths::DocumentsLocation}) {
        // Empty when the system knows no such place, which IsFolder turns down.
        const QString folder = QStandardPaths::writableLocation(location);
        if (IsFolder(folder)) {
            return WithSlash(folder);
        }
    }
    return WithSlash(QDir::homePath());
}

void StoreQueueOutputFolder(QSettings& store, const QString& folder) {
    store.setValue(QStringLiteral("Queue/OutputFolder"), WithSlash(folder));
}

int ReadQueueAtOnce(QSettings& store) {
    const QString stored = store.value(QStringLiteral("Queue/AtOnce")).toString();
    if (stored == QLatin1String("auto")) {
        return 0;
    }
    bool ok = false;
    const int items = stored.toInt(&ok);
    // "3" gives 3, while "0", "-2" and "abc" give 1.
    return ok && items > 0 ? items : 1;
}

void StoreQueueAtOnce(QSettings& store, int items) {
    // Zero and below are stored as "auto", which reads back as 0.
    store.setValue(QStringLiteral("Queue/AtOnce"),
                   items <= 0 ? QStringLiteral("auto") : QString::number(items));
}
