/*
 * Writes a file under a temporary name and puts it in place by a rename, so readers find the old
 * content or the complete new one. Calls run Open, Write and Seek, then one of the commits; each
 * failure stores its text in error_ and goes through Discard, which ends the attempt. created_ and
 * committed_ record who owns the temporary file, and the destructor relies on them to clean up.
 */
#include "engine/base/atomicfile.h"

#include "engine/base/systemerror.h"
#include "engine/base/toolrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace {

constexpr int kNameAttempts = 16;

// The file that writing `path` should replace: a link is followed to what it names.
QString ResolvedTarget(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return info.absoluteFilePath();
    }
    // canonicalFilePath is empty when the link names nothing that exists yet; the link's own
    // target is then the file to create.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// ".cv" and eight hex digits: short, so any folder that holds the target holds it too.
QString TemporaryNameIn(const QString& folder) {
    const quint32 n = QRandomGenerator::global()->generate();
    return folder + QStringLiteral("/.cv%1.tmp").arg(n, 8, 16, QLatin1Char('0'));
}

} // namespace

AtomicFile::AtomicFile(QString path, StopToken stop)
    : path_(std::move(path)), target_(ResolvedTarget(path_)), stop_(std::move(stop)) {
}

AtomicFile::~AtomicFile() {
    Discard();
}

QString AtomicFile::TemporaryPath() const {
    return temp_.isOpen() ? temp_.fileName() : QString();
}

bool AtomicFile::Open() {
    const QString folder = QFileInfo(target_).absolutePath();
    for (int i = 0; i < kNameAttempts; ++i) {
        temp_.setFileName(TemporaryNameIn(folder));
        if (temp_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            created_ = true;
            return true;
        }
        // Another name is tried just when this one is taken, which NewOnly reports as an open
        // error on an existing file. Other causes, such as a missing folder, would fail again.
        if (temp_.error() != QFileDevice::OpenError || !temp_.exists()) {
            break;
        }
    }
    return FailFile(QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(path_)));
}

bool AtomicFile::Write(const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        // A write may take fewer bytes than offered: 10 offered and 4 taken leaves 6 for the next
        // round. Zero counts as failure, or the loop would never end.
        const qint64 now = temp_.write(data + done, size - done);
        if (now <= 0) {
            return FailFile(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path_)));
        }
        done += now;
    }
    return true;
}

bool AtomicFile::Seek(qint64 position) {
    return temp_.seek(position) ||
           FailFile(QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path_)));
}

bool AtomicFile::Prepare() {
    const QString what = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(path_));
    if (!temp_.flush()) {
        return FailFile(what);
    }
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on incomplete content.
    if (const int e = SyncFileToDisk(temp_); e != 0) {
        return Fail(what, e);
    }
    // Closing can fail as well, so its error is looked at before the target is touched.
    temp_.close();
    if (temp_.error() != QFileDevice::NoError) {
        return FailFile(what);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!Prepare()) {
        return false;
    }
    // A stop asked for while the bytes were written is served here, before anything is replaced.
    PumpPendingMessages();
    if (stop_.StopRequested()) {
        error_ = QStringLiteral("%1 was not written: the job was stopped")
                     .arg(QDir::toNativeSeparators(path_));
        Discard();
        return false;
    }
    return Replace();
}

bool AtomicFile::CommitEvenIfStopped() {
    return Prepare() && Replace();
}

void AtomicFile::Abandon(const QString& error) {
    error_ = error;
    Discard();
}

bool AtomicFile::Replace() {
    const QString tempPath = temp_.fileName();
    // The new file keeps the permissions of the one it replaces.
    if (const QFileInfo earlier(target_); earlier.isFile()) {
        // Done under the temporary name, so the target never appears with other permissions. The
        // result is not checked: a refusal does not stop the save.
        QFile::setPermissions(tempPath, earlier.permissions());
    }
    if (const int e = ReplaceFile(tempPath, target_); e != 0) {
        return Fail(QStringLiteral("cannot save %1").arg(QDir::toNativeSeparators(path_)), e);
    }
    // From here Discard must leave the file alone, as it now belongs to the target.
    committed_ = true;
    return true;
}

bool AtomicFile::Fail(const QString& what, int errorNumber) {
    error_ = what + QStringLiteral(": ") + SystemErrorText(errorNumber);
    Discard();
    return false;
}

// The cause is copied before Discard, whose close resets the error of temp_.
bool AtomicFile::FailFile(const QString& what) {
    // QFile carries the system's text for the error it met.
    const QString cause = temp_.errorString();
    error_ = what + QStringLiteral(": ") + cause;
    Discard();
    return false;
}

void AtomicFile::Discard() {
    temp_.close();
    // A name that Open failed to create may be another writer's file, so it is removed only if
    // created_ is set. Clearing the flag afterwards makes a repeated call harmless.
    if (created_ && !committed_) {
        QFile::remove(temp_.fileName());
    }
    created_ = false;
}
