/*
 * Puts an output file and its thumbnail in place under one lock, so jobs saving the same output
 * take turns. Commit and CommitBeside share a path: the callback may refuse or change the plan,
 * the thumbnail goes to its own temporary file, the lock is taken, and FinishPair settles the
 * thumbnail, flushes the folders and unlocks. Thumbnail and flush failures do not fail the commit;
 * they are kept as text for the caller to query.
 */
#include "engine/writers/outputcommit.h"

#include "engine/base/atomicfile.h"
#include "engine/base/systemerror.h"
#include "engine/picture/thumbnailbmp.h"
#include "engine/writers/writercontext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

#include <cerrno>

namespace {

// Another job's commit of the same output takes as long as its renames and flushes.
constexpr int kLockWaitMs = 120000;

} // namespace

// The folder is made absolute and the file name hashed, so a relative and an absolute path to one
// output give the same lock. Two names that share the first eight hex digits merely wait for each
// other.
QString OutputLockPath(const QString& outputTarget) {
    const QFileInfo info(outputTarget);
    const QByteArray hash =
        QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha1).toHex();
    return info.absolutePath() + QStringLiteral("/.cv") + QLatin1String(hash.left(8)) +
           QStringLiteral(".lck");
}

// `plan_` is declared before `thumbnailMissing_`, so it is already filled when its `missing` is
// read here; the order of the two members matters.
OutputCommit::OutputCommit(ThumbnailPlan thumbnail)
    : plan_(std::move(thumbnail)), thumbnailMissing_(plan_.missing) {
}

// Defined here because the header only forward-declares AtomicFile and QLockFile, and unique_ptr
// needs the complete types to delete them.
OutputCommit::~OutputCommit() = default;

bool OutputCommit::WaitBeforeCommit() {
    if (!before_) {
        return refusal_.ok;
    }
    // Taken out of the member before the call, so the callback runs once; later calls return the
    // stored result.
    const auto before = std::move(before_);
    before_ = nullptr;
    refusal_ = before(plan_);
    thumbnailMissing_ = plan_.missing;
    return refusal_.ok;
}

void OutputCommit::PrepareThumbnail() {
    if (!plan_.replaces || !plan_.bytes) {
        return;
    }
    // The thumbnail's bytes are on the disk before anything is replaced.
    thumbnailFile_ = std::make_unique<AtomicFile>(plan_.path);
    if (!thumbnailFile_->Open() || !thumbnailFile_->Write(*plan_.bytes)) {
        // The commit goes on without a thumbnail; the reason kept here later makes FinishPair
        // remove the earlier one.
        thumbnailMissing_ = thumbnailFile_->ErrorString();
        thumbnailFile_.reset();
    }
}

bool OutputCommit::Lock(const QString& outputTarget, QString* error) {
    lock_ = std::make_unique<QLockFile>(OutputLockPath(outputTarget));
    lock_->setStaleLockTime(0); // a live holder's lock is never taken over, a dead one's is
    // Cleared so that a nonzero value after the attempt does not stem from an earlier call.
    errno = 0;
    if (lock_->tryLock(kLockWaitMs)) {
        return true;
    }
    const int cause = errno;
    const QString path = QDir::toNativeSeparators(outputTarget);
    *error = lock_->error() == QLockFile::LockFailedError
                 ? QStringLiteral("cannot save %1: another job is saving it").arg(path)
                 : QStringLiteral("cannot save %1: its lock %2 cannot be made: %3")
                       .arg(path, QDir::toNativeSeparators(lock_->fileName()),
                            cause != 0 ? SystemErrorText(cause)
                                       : QStringLiteral("the lock file could not be written"));
    lock_.reset();
    return false;
}

bool OutputCommit::Commit(AtomicFile& output) {
    const QString target = output.TargetPath();
    if (!WaitBeforeCommit()) {
        output.Abandon(refusal_.detail);
        return false;
    }
    // Written before the lock is taken, so other jobs do not wait for this work.
    PrepareThumbnail();
    QString locked;
    if (!Lock(target, &locked)) {
        output.Abandon(locked);
        thumbnailFile_.reset();
        return false;
    }
    if (!output.Commit()) {
        thumbnailFile_.reset();
        lock_.reset();
        return false;
    }
    committed_.store(true);
    // The hook runs with the lock still held.
    if (committedHook_) {
        committedHook_();
    }
    FinishPair(target);
    return true;
}

bool OutputCommit::CommitBeside(const QString& outputPath) {
    const QString target = QFileInfo(outputPath).absoluteFilePath();
    if (!WaitBeforeCommit()) {
        return false;
    }
    PrepareThumbnail();
    QString locked;
    // The output is already in place, so a lock failure cannot undo it: the result stays true and
    // the failure counts as a missing thumbnail, unless an earlier reason is already recorded.
    if (!Lock(target, &locked)) {
        thumbnailFile_.reset();
        if (plan_.replaces && thumbnailMissing_.isEmpty()) {
            thumbnailMissing_ = locked;
        }
        return true;
    }
    committed_.store(true);
    FinishPair(target);
    return true;
}

void OutputCommit::FinishPair(const QString& outputTarget) {
    if (plan_.replaces) {
        // Decided under the lock: an earlier thumbnail, or another job's, is replaced; a
        // picture of the operator's is not.
        if (QFileInfo::exists(plan_.path) && !IsThumbnailBmp(plan_.path)) {
            thumbnailMissing_ = QStringLiteral("%1 exists and is not a thumbnail")
                                    .arg(QDir::toNativeSeparators(plan_.path));
        } else {
            // `thumbnailFile_` is null when no bytes were made or preparing them failed; then only
            // the removal below applies.
            if (thumbnailFile_ && !thumbnailFile_->CommitEvenIfStopped()) {
                thumbnailMissing_ = thumbnailFile_->ErrorString();
            }
            // No thumbnail of an earlier board file stays beside this one.
            if (QFile earlier(plan_.path);
                !thumbnailMissing_.isEmpty() && IsThumbnailBmp(plan_.path) && !earlier.remove()) {
                thumbnailMissing_ +=
                    QStringLiteral("; the earlier thumbnail %1 could not be "
                                   "removed: %2")
                        .arg(QDir::toNativeSeparators(plan_.path), earlier.errorString());
            }
        }
        thumbnailFile_.reset();
    }
    const QString folder = QFileInfo(outputTarget).absolutePath();
    QStringList folders{folder};
    // The thumbnail's folder needs its own flush only when the thumbnail was the job's to change
    // and lies elsewhere.
    if (const QString beside = QFileInfo(plan_.path).absolutePath();
        plan_.replaces && beside != folder) {
        folders << beside;
    }
    for (const QString& f : folders) {
        // Each folder is flushed even after a failure, but the first error is the one kept.
        if (const int e = SyncFolderToDisk(f); e != 0 && folderFlushError_.isEmpty()) {
            folderFlushError_ = QStringLiteral("cannot flush the folder %1: %2")
                                    .arg(QDir::toNativeSeparators(f), SystemErrorText(e));
        }
    }
    lock_.reset(); // unlocks and removes the lock file
}

bool CommitOutput(AtomicFile& output, const WriterContext& context) {
    return context.commit ? context.commit->Commit(output) : output.Commit();
}

bool OpenOutput(AtomicFile& output, const WriterContext& context) {
    if (!output.Open()) {
        return false;
    }
    // Reported only after a successful open, before the writer puts any data in.
    if (context.temporaryOpened) {
        context.temporaryOpened(output.TemporaryPath());
    }
    return true;
}
