/*
 * Wraps single file system operations behind bool results and answers questions about path text.
 * IsPathSeparator decides what counts as a separator for the other helpers here, and a separator
 * at the end of a path marks it as a folder.
 */
#include "engine/base/filehelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Takes off one separator only: "/a/b//" becomes "/a/b/", and "/" becomes empty, which MakeFolder
// refuses.
QString WithoutTrailingSeparator(const QString& path) {
    if (!path.isEmpty() && IsPathSeparator(path.back())) {
        return path.left(path.size() - 1);
    }
    return path;
}

} // namespace

bool IsPathSeparator(QChar c) {
#ifdef Q_OS_WIN
    // With the colon counted, "C:clip" has the file name "clip".
    return c == u'/' || c == u'\\' || c == u':';
#else
    return c == u'/';
#endif
}

qsizetype LastSeparatorIndex(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathSeparator(path[i])) {
            return i;
        }
    }
    return -1;
}

bool MakeFolder(const QString& path) {
    const QString folder = WithoutTrailingSeparator(path);
    if (folder.isEmpty() || QFileInfo::exists(folder)) {
        return false;
    }
    return QDir().mkdir(folder);
}

QString FileNameOfPath(const QString& path) {
    // Without a separator the index is -1, so the whole path is returned.
    return path.mid(LastSeparatorIndex(path) + 1);
}

QString PathUpToLastDot(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.left(dot);
}

bool PathExists(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QFileInfo info(path);
    if (IsPathSeparator(path.back())) {
        return info.isDir() && info.isExecutable();
    }
    // exists() follows links, so a link whose target is gone needs the second test to count as
    // present.
    return info.exists() || info.isSymLink();
}

bool DeleteFilesInFolder(const QString& folderPath) {
    if (folderPath.isEmpty()) {
        return false; // not the root folder
    }
    QString folder = folderPath;
    if (folder.isEmpty() || !IsPathSeparator(folder.back())) {
        // The added separator makes PathExists below demand a searchable folder rather than a
        // file.
        folder += u'/';
    }
    if (!PathExists(folder)) {
        return false;
    }
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile::remove(it.next());
    }
    return true;
}

bool DeleteFileIfExists(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return false;
    }
    // Removes a link itself, not the file it names.
    return QFile::remove(path);
}

bool RenamePath(const QString& oldPath, const QString& newPath) {
    const QByteArray from = QFile::encodeName(WithoutTrailingSeparator(oldPath));
    const QByteArray to = QFile::encodeName(newPath);
    return std::rename(from.constData(), to.constData()) == 0;
}
