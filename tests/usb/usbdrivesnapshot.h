#pragma once

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

// Every file and folder below `root` by its relative path, with the bytes of the files; folders
// map to "<folder>".
inline QMap<QString, QByteArray> DriveSnapshot(const QString& root) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size());
        if (it.fileInfo().isDir()) {
            entries.insert(relative, "<folder>");
            continue;
        }
        QFile f(path);
        entries.insert(relative, f.open(QIODevice::ReadOnly) ? f.readAll() : "<unreadable>");
    }
    return entries;
}

// True when a name this run would use for a temporary file is anywhere below `root`.
inline bool HasTemporaryFile(const QString& root) {
    QDirIterator it(root, {"~cv*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext();
}
