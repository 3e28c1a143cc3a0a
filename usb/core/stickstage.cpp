/*
 * Writes files to a stick in two phases. Staging creates a temporary file, writes it, flushes it,
 * reads it back against a checksum and only then adds it to staged_. PlaceAll later renames the
 * entries of staged_ into place, or undoes what it did. temporaries_ links the phases: a name in
 * it is a copy not yet in place, which the destructor deletes and by which PlaceAll tells how far
 * a failed entry got.
 */
#include "usb/core/stickstage.h"

#include "engine/base/atomicfile.h"
#include "engine/base/filehelpers.h"
#include "usb/core/usbmessages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 kChunk = 1024 * 1024;
constexpr auto kChecksum = QCryptographicHash::Sha1;

QString FolderOf(const QString& path) {
    return path.left(LastSeparatorIndex(path) + 1);
}

// Writes all of `bytes`; a short write is retried so that a failure reports the system's reason.
bool WriteAll(QFile& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// The system's reason of a failed rename or remove.
bool RenameFile(const QString& from, const QString& to, QString* reason) {
    if (const int error = ReplaceFile(from, to); error != 0) {
        *reason = SystemErrorText(error);
        return false;
    }
    return true;
}

} // namespace

StickStage::~StickStage() {
    // PlaceOne takes a name off this list once it has renamed the file, so placed files are not
    // touched here.
    for (const QString& path : temporaries_) {
        QFile::remove(path);
    }
}

QString StickStage::FreeTempName(const QString& folder) {
    for (;; ++nextTemp_) {
        const QString path = folder + QStringLiteral("~cv%1.tmp").arg(nextTemp_);
        // exists() follows links and is false for a dangling one, so isSymLink is asked too. The
        // counter runs on through the stage's life: after "~cv1.tmp" the next search starts at 2.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
            ++nextTemp_;
            return path;
        }
    }
}

Outcome StickStage::CreateTemp(const QString& finalPath, QFile& file, QString* tempPath) {
    *tempPath = FreeTempName(FolderOf(finalPath));
    file.setFileName(*tempPath);
    // NewOnly makes the open fail if the name was taken since FreeTempName looked. Unbuffered
    // passes writes straight to the system, so a full device can show up in WriteAll.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return Outcome::Failure(CannotCreateMessage(finalPath, file.errorString()));
    }
    // Listed only after the open succeeded, so that the destructor does not delete a file this run
    // did not create.
    temporaries_.append(*tempPath);
    return Outcome::Success();
}

Outcome StickStage::StageCopy(const QString& source, const QString& finalPath) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return Outcome::Failure(CannotReadMessage(source, in.errorString()));
    }
    QFile out;
    QString tempPath;
    if (Outcome created = CreateTemp(finalPath, out, &tempPath); !created) {
        return created;
    }
    QCryptographicHash checksum(kChecksum);
    qint64 length = 0;
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        // read gives an empty chunk both at the end and on an error, so the error is checked
        // first; otherwise a broken read would pass for the end of the file.
        if (in.error() != QFileDevice::NoError) {
            return Outcome::Failure(CannotReadMessage(source, in.errorString()));
        }
        if (chunk.isEmpty()) {
            break;
        }
        if (!WriteAll(out, chunk)) {
            return Outcome::Failure(CannotWriteMessage(finalPath, out.errorString()));
        }
        checksum.addData(chunk);
        length += chunk.size();
    }
    return FinishStaged(out, tempPath, finalPath, length, checksum.result());
}

Outcome StickStage::StageBytes(const QByteArray& bytes, const QString& finalPath) {
    QFile out;
    QString tempPath;
    if (Outcome created = CreateTemp(finalPath, out, &tempPath); !created) {
        return created;
    }
    if (!WriteAll(out, bytes)) {
        return Outcome::Failure(CannotWriteMessage(finalPath, out.errorString()));
    }
    return FinishStaged(out, tempPath, finalPath, bytes.size(),
                        QCryptographicHash::hash(bytes, kChecksum));
}

Outcome StickStage::FinishStaged(QFile& file, const QString& tempPath, const QString& finalPath,
                                 qint64 length, const QByteArray& checksum) {
    if (const QString reason = sync_.SyncFile(file); !reason.isEmpty()) {
        return Outcome::Failure(CannotSyncMessage(finalPath, reason));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return Outcome::Failure(CannotWriteMessage(finalPath, file.errorString()));
    }

    QFile back(tempPath);
    if (!back.open(QIODevice::ReadOnly)) {
        return Outcome::Failure(CannotReadMessage(finalPath, back.errorString()));
    }
    QCryptographicHash readBack(kChecksum);
    if (!readBack.addData(&back) || back.error() != QFileDevice::NoError) {
        return Outcome::Failure(CannotReadMessage(finalPath, back.errorString()));
    }
    // The length goes first so that a truncated copy is reported with both sizes rather than as
    // different content.
    if (back.size() != length) {
        return Outcome::Failure(ShortCopyMessage(finalPath, back.size(), length));
    }
    if (readBack.result() != checksum) {
        return Outcome::Failure(CopyDiffersMessage(finalPath));
    }
    staged_.append({tempPath, finalPath, {}});
    return Outcome::Success();
}

Outcome StickStage::PlaceOne(Staged& staged) {
    QString reason;
    const QFileInfo existing(staged.finalPath);
    if (existing.exists() || existing.isSymLink()) {
        const QString aside = FreeTempName(FolderOf(staged.finalPath));
        if (!RenameFile(staged.finalPath, aside, &reason)) {
            return Outcome::Failure(CannotRenameMessage(staged.finalPath, reason));
        }
        staged.asidePath = aside;
    }
    // A failure here is undone on the spot, because PlaceAll does not count this entry among those
    // to take back.
    if (!RenameFile(staged.tempPath, staged.finalPath, &reason)) {
        QString ignored;
        if (!staged.asidePath.isEmpty() &&
            RenameFile(staged.asidePath, staged.finalPath, &ignored)) {
            staged.asidePath.clear();
        }
        return Outcome::Failure(CannotRenameMessage(staged.finalPath, reason));
    }
    temporaries_.removeOne(staged.tempPath);
    if (const QString why = sync_.SyncFolder(FolderOf(staged.finalPath)); !why.isEmpty()) {
        return Outcome::Failure(CannotSyncMessage(FolderOf(staged.finalPath), why));
    }
    return Outcome::Success();
}

void StickStage::TakeBack(int placedCount) {
    // Goes backwards so that two entries with the same final path unwind properly: the later one
    // moved the earlier one's file aside and must put it back before that one is undone in turn.
    for (int i = placedCount - 1; i >= 0; --i) {
        Staged& staged = staged_[i];
        QString reason;
        QFile::remove(staged.finalPath);
        if (!staged.asidePath.isEmpty() &&
            RenameFile(staged.asidePath, staged.finalPath, &reason)) {
            staged.asidePath.clear();
        }
        sync_.SyncFolder(FolderOf(staged.finalPath));
    }
}

Outcome StickStage::PlaceAll() {
    for (int i = 0; i < staged_.size(); ++i) {
        if (Outcome placed = PlaceOne(staged_[i]); !placed) {
            // Say entry 2 failed. If its name is still in temporaries_, it was not renamed and
            // TakeBack(2) undoes entries 1 and 0. If the name is gone, the folder flush failed
            // after the rename, and TakeBack(3) includes the entry.
            const bool inPlace = !temporaries_.contains(staged_[i].tempPath);
            TakeBack(inPlace ? i + 1 : i);
            return placed;
        }
    }
    // Every file is in place: the earlier ones moved aside go.
    QStringList folders;
    for (const Staged& staged : staged_) {
        if (!staged.asidePath.isEmpty()) {
            QFile::remove(staged.asidePath);
            if (!folders.contains(FolderOf(staged.finalPath))) {
                folders.append(FolderOf(staged.finalPath));
            }
        }
    }
    for (const QString& folder : folders) {
        // The result is ignored: the new files are already in place and their folders flushed, and
        // just the removal of the old ones is at stake.
        sync_.SyncFolder(folder);
    }
    staged_.clear();
    return Outcome::Success();
}
