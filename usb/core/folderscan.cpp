/*
 * Picks the movie playback files out of a Qt directory listing by their extension.
 */
#include "usb/core/folderscan.h"

#include <QDir>
#include <QFileInfo>

bool IsMoviePlaybackName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) {
        return false;
    }
    // The extension keeps its dot: "a.b.QMA" gives ".qma" and matches, "a.qma.bak" gives ".bak"
    // and does not.
    const QString extension = fileName.mid(dot).toLower();
    return extension == QLatin1String(".qma") || extension == QLatin1String(".qmb") ||
           extension == QLatin1String(".qmd");
}

QStringList ScanFolder(const QString& folder) {
    QStringList names;
    // QDir takes an empty path as the current directory, so it must be turned away here.
    if (folder.isEmpty()) {
        return names;
    }
    // Without QDir::Hidden the listing leaves hidden entries out.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && !entry.isHidden() && IsMoviePlaybackName(entry.fileName())) {
            names.append(entry.fileName());
        }
    }
    return names;
}
