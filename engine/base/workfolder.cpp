/*
 * Makes a uniquely named folder for one job, marks it with a lock file and removes it when the
 * object goes. The sweep judges leftover folders by that same lock: one that can be taken has no
 * living owner. A folder without a lock is judged by its age.
 */
#include "engine/base/workfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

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
    // From here the folder outlives `dir`, so this class has to remove it, on a failed lock as
    // well.
    dir.setAutoRemove(false);
    path_ = WithSeparator(dir.path());
    lock_ = std::make_unique<QLockFile>(path_ + QLatin1String(kWorkFolderLockName));
    if (!lock_->tryLock(0)) {
        error_ =
            QStringLiteral("cannot lock the work folder %1").arg(QDir::toNativeSeparators(path_));
        QDir(path_).removeRecursively();
        lock_.reset();
        return;
    }
    valid_ = true;
}

WorkFolder::~WorkFolder() {
    // A failed constructor has left nothing to unlock or remove.
    if (!valid_) {
        return;
    }
    // Unlocked first, since Windows does not delete a file that is still open.
    lock_->unlock();
    QDir(path_).removeRecursively();
}

int SweepAbandonedWorkFolders(const QString& parent, const QString& prefix) {
    const QDir dir(parent);
    // Symbolic links are left out, so a matching link is not taken for a work folder.
    const QFileInfoList folders =
        dir.entryInfoList({prefix + QStringLiteral("-*")},
                          QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    int removed = 0;
    for (const QFileInfo& folder : folders) {
        const QString lockPath =
            WithSeparator(folder.absoluteFilePath()) + QLatin1String(kWorkFolderLockName);
        if (!QFileInfo::exists(lockPath)) {
            // A folder is made just before its lock: only an old one is left over.
            if (folder.lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedAgeSeconds) {
                continue;
            }
        } else {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0); // a live owner's lock is never stale, however old
            // Does not wait: a lock that cannot be taken at once leaves its folder alone.
            if (!lock.tryLock(0)) {
                continue;
            }
            // The owner is gone and the lock is now held here: nobody else can take the folder.
        }
        // A folder that could not be removed completely is not counted.
        if (QDir(folder.absoluteFilePath()).removeRecursively()) {
            ++removed;
        }
    }
    return removed;
}
