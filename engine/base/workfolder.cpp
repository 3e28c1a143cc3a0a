#include "engine/base/workfolder.h"

#include "engine/base/processrunning.h"
#include "engine/base/systemerror.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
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
    // A failed constructor has left nothing to unlock or remove.
    if (!valid_) {
        return;
    }
    // Unlocked first, since Windows does not delete a file that is still open.
    lock_->unlock();
    QDir(path_).removeRecursively();
}

namespace {

qint64 AgeSeconds(const QString& path) {
    return QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime());
}

// Whether the folder's owner is gone. Its lock is only read, never taken: a sweeper that took
// locks would leave Qt's own lock dance in a folder that another sweeper is removing.
bool IsAbandoned(const QString& folder) {
    const QString lockPath = WithSeparator(folder) + QLatin1String(kWorkFolderLockName);
    if (!QFileInfo::exists(lockPath)) {
        // A folder is made just before its lock: only an old one is left over.
        return AgeSeconds(folder) >= kUnlockedAgeSeconds;
    }
    qint64 pid = 0;
    QString host;
    QString program;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &program)) {
        // A lock is filled just after it is made, so one that names no process was cut off
        // between the two; only its age tells it is left over.
        return AgeSeconds(lockPath) >= kUnlockedAgeSeconds;
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        return false; // another machine's, in a shared folder
    }
    return !ProcessStillRuns(pid, program);
}

// The name an abandoned folder is moved to before it is removed; the sweep's pattern never
// matches it.
QString SweptName(const QString& parent, const QString& prefix) {
    return WithSeparator(parent) + prefix + QStringLiteral(".swept-") +
           QString::number(QCoreApplication::applicationPid()) + u'-' +
           QString::number(QRandomGenerator::global()->generate64(), 36);
}

} // namespace

int SweepAbandonedWorkFolders(const QString& parent, const QString& prefix) {
    QDir dir(parent);
    const auto folders = [&dir](const QString& pattern) {
        return dir.entryInfoList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                                QDir::NoSymLinks);
    };
    int removed = 0;
    for (const QFileInfo& folder : folders(prefix + QStringLiteral("-*"))) {
        if (!IsAbandoned(folder.absoluteFilePath())) {
            continue;
        }
        // An abandoned folder is taken whole by one rename: of several sweepers only one
        // succeeds, and the others never look inside it.
        const QString swept = SweptName(parent, prefix);
        if (!dir.rename(folder.fileName(), QDir(swept).dirName())) {
            continue;
        }
        if (QDir(swept).removeRecursively()) {
            ++removed;
        }
    }
    // Folders a sweeper was removing when it was cut off.
    for (const QFileInfo& folder : folders(prefix + QStringLiteral(".swept-*"))) {
        if (AgeSeconds(folder.absoluteFilePath()) >= kUnlockedAgeSeconds) {
            QDir(folder.absoluteFilePath()).removeRecursively();
        }
    }
    return removed;
}
