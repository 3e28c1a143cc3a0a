#include "engine/base/workfolder.h"

#include "engine/base/systemerror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

namespace {

constexpr qint64 kUnlockedAgeSeconds = 3600;

QString WithSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

} // namespace

WorkFolder::WorkFolder(const QString& parent, const QString& prefix) {
    const QString root = WithSeparator(parent);
    QTemporaryDir dir(root + prefix + QStringLiteral("-XXXXXX"));
    if (!dir.isValid()) {
        error_ = QStringLiteral("cannot make a work folder in %1: %2")
                     .arg(QDir::toNativeSeparators(root), dir.errorString());
        return;
    }
    dir.setAutoRemove(false);
    path_ = WithSeparator(dir.path());
    lock_ = std::make_unique<QLockFile>(path_ + QLatin1String(kWorkFolderLockName));
    errno = 0;
    if (!lock_->tryLock(0)) {
        // QLockFile keeps the number of the call that failed (the create or the write).
        const int cause = errno;
        error_ = QStringLiteral("cannot lock the work folder %1: %2")
                     .arg(QDir::toNativeSeparators(path_),
                          lock_->error() == QLockFile::LockFailedError
                              ? QStringLiteral("another process holds its lock")
                          : cause != 0 ? SystemErrorText(cause)
                                       : QStringLiteral("its lock file could not be written"));
        QDir(path_).removeRecursively();
        lock_.reset();
        return;
    }
    valid_ = true;
}

WorkFolder::~WorkFolder() {
    if (!valid_) {
        return;
    }
    lock_->unlock();
    QDir(path_).removeRecursively();
}

namespace {

// Removes an abandoned folder. When `held` holds its lock, the lock goes last, through the
// holder, so that no other sweeper can take the folder meanwhile and none finds its own lock
// removed under it.
bool RemoveAbandonedFolder(const QString& path, std::optional<QLockFile>& held) {
    bool whole = true;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (held && entry.fileName() == QLatin1String(kWorkFolderLockName)) {
            continue;
        }
        const bool gone = entry.isDir() && !entry.isSymLink()
                              ? QDir(entry.absoluteFilePath()).removeRecursively()
                              : QFile::remove(entry.absoluteFilePath());
        whole = whole && gone;
    }
    if (held) {
        held->unlock();
    }
    return whole && QDir().rmdir(path);
}

} // namespace

int SweepAbandonedWorkFolders(const QString& parent, const QString& prefix) {
    const QDir dir(parent);
    const QFileInfoList folders =
        dir.entryInfoList({prefix + QStringLiteral("-*")},
                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& folder : folders) {
        const QString lockPath =
            WithSeparator(folder.absoluteFilePath()) + QLatin1String(kWorkFolderLockName);
        qint64 pid = 0;
        QString host;
        QString application;
        const auto ageSeconds = [](const QString& path) {
            return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime());
        };
        if (!QFileInfo::exists(lockPath)) {
            // A folder is made just before its lock: only an old one is left over.
            if (ageSeconds(folder.absoluteFilePath()) < kUnlockedAgeSeconds) {
                continue;
            }
        } else if (!QLockFile(lockPath).getLockInfo(&pid, &host, &application)) {
            // A lock is filled just after it is made, so one that names no process was cut off
            // between the two; it never turns stale, so only its age tells it is left over.
            if (ageSeconds(lockPath) < kUnlockedAgeSeconds) {
                continue;
            }
            QFile::remove(lockPath);
        }
        // The folder is taken by its lock before anything in it goes, so that two sweepers (or
        // a sweeper and an owner) never remove a lock the other holds.
        std::optional<QLockFile> held;
        held.emplace(lockPath);
        held->setStaleLockTime(0); // a live owner's lock is never stale, however old
        if (!held->tryLock(0)) {
            continue;
        }
        if (RemoveAbandonedFolder(folder.absoluteFilePath(), held)) {
            ++removed;
        }
    }
    return removed;
}
