/*
 * Path and folder helpers that work on the text of a path where they can and on the file system
 * where they must. What counts as a separator is decided in IsPathSeparator alone, and the
 * splitting, trimming and existence checks follow it. Failure comes back as false or, from
 * MovePath and MakeFolderPath, as a message that is empty on success.
 */
#include "engine/base/filehelpers.h"

#include "engine/base/systemerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Removes one separator at most: "/a/" gives "/a", and "/" gives an empty path, which MakeFolder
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
    // The colon counts so that "C:clip.qmb" splits into drive and name.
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
    // Without a separator the index is -1, so mid(0) returns the whole path.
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
        // A trailing separator asks for a folder that can also be entered, which is what the
        // execute permission means for one.
        return info.isDir() && info.isExecutable();
    }
    // exists() follows links, so a link to nothing needs its own test to count as present.
    return info.exists() || info.isSymLink();
}

bool DeleteFilesInFolder(const QString& folderPath) {
    if (folderPath.isEmpty()) {
        return false; // not the root folder
    }
    QString folder = folderPath;
    if (folder.isEmpty() || !IsPathSeparator(folder.back())) {
        folder += u'/';
    }
    if (!PathExists(folder)) {
        return false;
    }
    // Subfolders are neither listed nor entered. The result tells that the folder was there, not
    // that each file could be removed.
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
    return QFile::remove(path);
}

bool RenamePath(const QString& oldPath, const QString& newPath) {
    const QByteArray from = QFile::encodeName(WithoutTrailingSeparator(oldPath));
    const QByteArray to = QFile::encodeName(newPath);
    return std::rename(from.constData(), to.constData()) == 0;
}

QString MovePath(const QString& oldPath, const QString& newPath) {
    errno = 0;
    if (RenamePath(oldPath, newPath)) {
        return {};
    }
    return QStringLiteral("cannot move %1 to %2: %3")
        .arg(QDir::toNativeSeparators(oldPath), QDir::toNativeSeparators(newPath),
             SystemErrorText(errno));
}

QString MakeFolderPath(const QString& path) {
    const QString folder = WithoutTrailingSeparator(path);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdU16String()), error);
    // create_directories also returns false for a folder that already exists, so success is judged
    // by the error and the folder itself.
    if (!error && QFileInfo(folder).isDir()) {
        return {};
    }
    return QStringLiteral("cannot create %1: %2")
        .arg(QDir::toNativeSeparators(path),
             error ? QString::fromLocal8Bit(error.message()) : SystemErrorText(ENOTDIR));
}
