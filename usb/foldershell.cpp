/*
 * Answers the folder tree's questions from the running system through Qt's standard paths, volume
 * information and icon provider. Nothing is cached, so each call sees the current state, and a
 * drive root from DriveRoots can go straight into DriveName.
 */
#include "usb/foldershell.h"

#include "engine/base/filehelpers.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

QString SystemFolderShell::DesktopPath() const {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QStringList SystemFolderShell::DriveRoots() const {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // An empty root path is no directory either, so root.back() below has a character to read.
        if (!volume.isValid() || !volume.isReady() || !QFileInfo(volume.rootPath()).isDir()) {
            continue;
        }
        QString root = volume.rootPath();
        if (!IsPathSeparator(root.back())) {
            root += u'/';
        }
        // A root mounted more than once is listed once.
        if (!roots.contains(root)) {
            roots.append(root);
        }
    }
    std::sort(roots.begin(), roots.end());
    return roots;
}

QString SystemFolderShell::DesktopName() const {
    return QStandardPaths::displayName(QStandardPaths::DesktopLocation);
}

QString SystemFolderShell::DriveName(const QString& root) const {
    const QString label = QStorageInfo(root).name();
    const QString shown = QDir::toNativeSeparators(root);
    // A label "STICK" on E:/ shows as "STICK (E:\)" on Windows. Both values go into one arg()
    // call, so a "%2" inside a label is not replaced.
    return label.isEmpty() ? shown : QStringLiteral("%1 (%2)").arg(label, shown);
}

QString SystemFolderShell::FolderName(const QString& path) const {
    // cleanPath drops a trailing separator, after which fileName() would be empty:
    // "/home/u/Films/" gives "Films".
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QIcon SystemFolderShell::Icon(IconKind kind) const {
    const QFileIconProvider provider;
    switch (kind) {
    case IconKind::Computer:
        return provider.icon(QAbstractFileIconProvider::Computer);
    case IconKind::Desktop:
        return provider.icon(QAbstractFileIconProvider::Desktop);
    case IconKind::Drive:
        return provider.icon(QAbstractFileIconProvider::Drive);
    case IconKind::Folder:
        return provider.icon(QAbstractFileIconProvider::Folder);
    }
    return {};
}
