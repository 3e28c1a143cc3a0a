/*
 * Tests the process number first, then on Linux compares file names without their folders, so the
 * same program in another folder still matches.
 */
#include "engine/base/processrunning.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

bool ProcessStillRuns(qint64 pid, const QString& program) {
    if (pid <= 0 || pid > INT_MAX) {
        return false;
    }
    // Signal 0 delivers nothing. Another user's process fails with EPERM but exists, so ESRCH
    // alone means gone.
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) {
        return false;
    }
#if defined(Q_OS_LINUX)
    // A number reused by another program: the running program's file differs from the lock's.
    char target[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
    if (size > 0 && !program.isEmpty()) {
        QByteArray path(target, static_cast<qsizetype>(size));
        // Linux adds this once the running file is removed; uncut, the names would differ.
        const QByteArray deleted = " (deleted)";
        if (path.endsWith(deleted)) {
            path.chop(deleted.size());
        }
        return QFileInfo(QFile::decodeName(path)).fileName() == QFileInfo(program).fileName();
    }
#else
    Q_UNUSED(program);
#endif
    return true;
}
