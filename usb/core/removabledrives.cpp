/*
 * Finds a folder among drive roots by bringing both paths to one comparable form first.
 */
#include "usb/core/removabledrives.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString ComparablePath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form, so it is only cleaned as text.
    return canonical.isEmpty() ? QDir::cleanPath(QDir::fromNativeSeparators(path)) : canonical;
}

} // namespace

bool IsDriveRoot(const QString& folder, const QStringList& drives) {
    if (folder.isEmpty()) {
        return false;
    }
    const QString wanted = ComparablePath(folder);
    for (const QString& drive : drives) {
        if (ComparablePath(drive) == wanted) {
            return true;
        }
    }
    return false;
}
