#include "engine/base/workfolder.h"

#include "engine/base/systemerror.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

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

int SweepAbandonedWorkFolders(const QString& parent, const QString& prefix) {
    const QDir dir(parent);
    const QFileInfoList folders =
        dir.entryInfoList({prefix + QStringLiteral("-*")},
                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& folder : folders) {
        const QString lockPath =
            WithSeparator(folder.absoluteFilePath()) + QLatin1String(kWorkFolderLockName);
        const QFileInfo lockInfo(lockPath);
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lockInfo.exists()) {
            // A folder is made just before its lock: only an old one is left over.
            if (folder.lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedAgeSeconds) {
                continue;
            }
        } else if (!QLockFile(lockPath).getLockInfo(&pid, &host, &application)) {
            // A lock is filled just after it is made, so one that names no process was cut off
            // between the two; it never turns stale, so only its age tells it is left over.
            if (lockInfo.lastModified().secsTo(QDateTime::currentDateTime()) <
                kUnlockedAgeSeconds) {
                continue;
            }
        } else {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0); // a live owner's lock is never stale, however old
            if (!lock.tryLock(0)) {
                continue;
            }
            // The owner is gone and the lock is now held here: nobody else can take the folder.
        }
        if (QDir(folder.absoluteFilePath()).removeRecursively()) {
            ++removed;
        }
    }
    return removed;
}
