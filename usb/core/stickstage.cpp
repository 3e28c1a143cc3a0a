/*
 * Writes each file of a run under a temporary name, checks it by reading it back, and then commits
 * them together through a journal. StageCopy and StageBytes both get their file from CreateTemp
 * and hand it to FinishStaged, which alone adds to staged_. PlaceAll turns staged_ into moves
 * relative to the root and gives them to the journal and settling functions. A copy stays in
 * temporaries_ until a journal names it or Discard has tried to remove it, so a return on failure
 * needs no cleanup of its own. Staging comes first and PlaceAll last.
 */
#include "usb/core/stickstage.h"

#include "engine/base/atomicfile.h"
#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/stickjournal.h"
#include "usb/core/stickrepair.h"
#include "usb/core/usbmessages.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Bounds the memory a copy needs, and is also the step at which a stop request is noticed and
// progress is reported.
constexpr qint64 kChunk = 1024 * 1024;
// Writing and reading back must use the same algorithm, since FinishStaged compares the two
// digests directly.
constexpr auto kChecksum = QCryptographicHash::Sha1;

// Keeps the closing separator, so that a file name can be appended as it is.
QString FolderOf(const QString& path) {
    return path.left(LastSeparatorIndex(path) + 1);
}

// Writes all of `bytes`; a short write is retried so that a failure reports the system's reason.
bool WriteAll(QFile& file, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // Zero counts as a failure too; otherwise a device that takes no more bytes would keep the
        // loop running forever.
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

StickStage::StickStage(StickSync& sync, QString root, UsbWriteWatch& watch, int files, qint64 bytes)
    : sync_(sync), root_(std::move(root)), watch_(watch) {
    progress_.files = files;
    // Each byte counts twice, once written and once read back: 3 MiB of files make a total of 6
    // MiB.
    progress_.bytesTotal = 2 * bytes;
}

StickStage::~StickStage() {
    (void)Discard();
}

// Tries every copy even after one could not be removed, and gathers the messages into one failure.
UsbOutcome StickStage::Discard() {
    QList<UsbMessage> left;
    QStringList folders;
    for (const QString& path : std::as_const(temporaries_)) {
        if (const Outcome removed = sync_.Remove(path); !removed) {
            left.append(CannotRemoveMessage(path, removed.detail));
        } else if (!folders.contains(FolderOf(path))) {
            // A folder is listed once however many copies it held, so it is flushed once.
            folders.append(FolderOf(path));
        }
    }
    // Emptied even when a removal failed, so the destructor does not try again after an explicit
    // call.
    temporaries_.clear();
    for (const QString& folder : folders) {
        (void)sync_.SyncFolder(folder); // a name that comes back is removed by the next run
    }
    if (left.isEmpty()) {
        return UsbOutcome::Success();
    }
    UsbOutcome said = UsbOutcome::Failure(left.takeFirst());
    for (const UsbMessage& more : std::as_const(left)) {
        said = said.Then(more);
    }
    return said.Then(NextRunRemovesMessage(root_));
}

// The counter never goes back, so a name is not given twice even when no file has been made under
// it yet. PlaceAll relies on this when it picks several names before any move: after ~cv1.tmp and
// ~cv2.tmp, the next candidate is ~cv3.tmp.
QString StickStage::FreeTempName(const QString& folder) {
    for (;; ++nextTemp_) {
        const QString path = folder + QStringLiteral("~cv%1.tmp").arg(nextTemp_);
        // exists() follows links and is false for one whose target is gone, yet such a link still
        // occupies the name.
        if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
            ++nextTemp_;
            return path;
        }
    }
}

void StickStage::Report(UsbWriteProgress::Stage stage, const QString& finalPath) {
    progress_.stage = stage;
    progress_.fileName = FileNameOfPath(finalPath);
    watch_.Report(progress_);
}

UsbOutcome StickStage::Cancelled() const {
    // Passes a message id, which the other failures made here do not, so a cancel can be told from
    // an I/O error.
    return UsbOutcome::Failure(WriteCancelledMessage(), MessageId::UsbWriteCancelled);
}

UsbOutcome StickStage::CreateTemp(const QString& finalPath, QFile& file, QString* tempPath) {
    *tempPath = FreeTempName(FolderOf(finalPath));
    file.setFileName(*tempPath);
    // NewOnly makes the open fail if the name was taken after FreeTempName looked; Unbuffered lets
    // an error show at the write that caused it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return UsbOutcome::Failure(CannotCreateMessage(finalPath, file.errorString()));
    }
    // Recorded only once the file is open, so Discard never removes a file that this run did not
    // create.
    temporaries_.append(*tempPath);
    return UsbOutcome::Success();
}

UsbOutcome StickStage::StageCopy(const QString& source, const QString& finalPath) {
    ++progress_.file;
    Report(UsbWriteProgress::Stage::Copying, finalPath);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return UsbOutcome::Failure(CannotReadMessage(source, in.errorString()));
    }
    QFile out;
    QString tempPath;
    if (UsbOutcome created = CreateTemp(finalPath, out, &tempPath); !created) {
        return created;
    }
    QCryptographicHash checksum(kChecksum);
    qint64 length = 0;
    for (;;) {
        if (watch_.StopRequested()) {
            return Cancelled();
        }
        const QByteArray chunk = in.read(kChunk);
        // read() returns nothing both at the end and on an error; without this check first, a
        // source that fails halfway would pass for a complete, shorter one.
        if (in.error() != QFileDevice::NoError) {
            return UsbOutcome::Failure(CannotReadMessage(source, in.errorString()));
        }
        if (chunk.isEmpty()) {
            break;
        }
        if (!WriteAll(out, chunk)) {
            return UsbOutcome::Failure(CannotWriteMessage(finalPath, out.errorString()));
        }
        checksum.addData(chunk);
        length += chunk.size();
        progress_.bytesDone += chunk.size();
        Report(UsbWriteProgress::Stage::Copying, finalPath);
    }
    return FinishStaged(out, tempPath, finalPath, length, checksum.result());
}

UsbOutcome StickStage::StageBytes(const QByteArray& bytes, const QString& finalPath) {
    ++progress_.file;
    if (watch_.StopRequested()) {
        return Cancelled();
    }
    QFile out;
    QString tempPath;
    if (UsbOutcome created = CreateTemp(finalPath, out, &tempPath); !created) {
        return created;
    }
    if (!WriteAll(out, bytes)) {
        return UsbOutcome::Failure(CannotWriteMessage(finalPath, out.errorString()));
    }
    progress_.bytesDone += bytes.size();
    Report(UsbWriteProgress::Stage::Copying, finalPath);
    return FinishStaged(out, tempPath, finalPath, bytes.size(),
                        QCryptographicHash::hash(bytes, kChecksum));
}

UsbOutcome StickStage::FinishStaged(QFile& file, const QString& tempPath, const QString& finalPath,
                                    qint64 length, const QByteArray& checksum) {
    // The flush takes the open file, so it has to come before close().
    if (const Outcome synced = sync_.SyncFile(file); !synced) {
        return UsbOutcome::Failure(CannotSyncMessage(finalPath, synced.detail));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return UsbOutcome::Failure(CannotWriteMessage(finalPath, file.errorString()));
    }

    QFile back(tempPath);
    if (!back.open(QIODevice::ReadOnly)) {
        return UsbOutcome::Failure(CannotReadMessage(finalPath, back.errorString()));
    }
    Report(UsbWriteProgress::Stage::Verifying, finalPath);
    QCryptographicHash readBack(kChecksum);
    for (;;) {
        if (watch_.StopRequested()) {
            return Cancelled();
        }
        const QByteArray chunk = back.read(kChunk);
        if (back.error() != QFileDevice::NoError) {
            return UsbOutcome::Failure(CannotReadMessage(finalPath, back.errorString()));
        }
        if (chunk.isEmpty()) {
            break;
        }
        readBack.addData(chunk);
        progress_.bytesDone += chunk.size();
        Report(UsbWriteProgress::Stage::Verifying, finalPath);
    }
    // Compared before the checksum, so that a truncated copy is reported with its two lengths and
    // not just as different.
    if (back.size() != length) {
        return UsbOutcome::Failure(ShortCopyMessage(finalPath, back.size(), length));
    }
    if (readBack.result() != checksum) {
        return UsbOutcome::Failure(CopyDiffersMessage(finalPath));
    }
    // Only a copy that was flushed and read back intact gets here, so PlaceAll can commit the list
    // without checking it again.
    staged_.append({tempPath, finalPath});
    return UsbOutcome::Success();
}

UsbOutcome StickStage::PlaceAll(QStringList* warnings) {
    // The last point where a stop is honoured; from here on the commit does not ask again.
    if (watch_.StopRequested()) {
        return Cancelled();
    }
    progress_.fileName.clear();
    progress_.stage = UsbWriteProgress::Stage::Finishing;
    watch_.Report(progress_);
    QList<StickMove> moves;
    for (const Staged& staged : staged_) {
        const QFileInfo existing(staged.finalPath);
        // Empty when nothing has to make way. Paths lose the root, so "E:\nand1\a.qma" becomes
        // "nand1\a.qma" and the moves do not depend on where the drive is mounted.
        const QString aside = existing.exists() || existing.isSymLink()
                                  ? FreeTempName(FolderOf(staged.finalPath)).mid(root_.size())
                                  : QString();
        moves.append(
            {staged.tempPath.mid(root_.size()), staged.finalPath.mid(root_.size()), aside});
    }
    if (UsbOutcome journal = WriteJournal(root_, moves, sync_); !journal) {
        // With no journal on the stick the copies stay in temporaries_ for Discard. If one is
        // there, a later settle may need the copies, so they must not be removed.
        if (!QFileInfo::exists(JournalPath(root_))) {
            return journal;
        }
        temporaries_.clear(); // the journal that could not be removed names them
        return WithUnsettledState(journal, root_, moves);
    }
    // The commit point: from here the run goes through to its end, or back to where it began.
    temporaries_.clear();
    staged_.clear();
    QList<UsbMessage> leftovers;
    if (UsbOutcome placed = CarryMoves(root_, moves, SettleDirection::Forward, sync_); !placed) {
        // Clearing runs only after the moves back succeeded, because it removes the journal that a
        // later settle would need.
        if (CarryMoves(root_, moves, SettleDirection::Back, sync_) &&
            ClearSettled(root_, moves, SettleDirection::Back, sync_, &leftovers)) {
            if (leftovers.isEmpty()) {
                return placed; // the stick is as it was
            }
            for (const UsbMessage& left : std::as_const(leftovers)) {
                placed = placed.Then(left);
            }
            return placed.Then(NextRunRemovesMessage(root_));
        }
        return WithUnsettledState(placed, root_, moves);
    }
    // Every file is in place: the earlier ones moved aside go, then the journal.
    if (UsbOutcome cleared =
            ClearSettled(root_, moves, SettleDirection::Forward, sync_, &leftovers);
        !cleared) {
        return WithUnsettledState(cleared, root_, moves);
    }
    // Files that could not be removed do not fail the write, as the new ones are in place; they
    // become warnings.
    if (!leftovers.isEmpty()) {
        for (const UsbMessage& left : std::as_const(leftovers)) {
            warnings->append(left.text);
        }
        warnings->append(NextRunRemovesMessage(root_).text);
    }
    return UsbOutcome::Success();
}
