/*
 * Turns the moves of a commit into a text record that can prove itself whole, and puts it on the
 * stick. The record is a head line, one tab-separated line per move, and an end line with the
 * number of moves and a SHA-1 over all before it. Parsing recomputes both, so a record cut short
 * is refused. Writing reports success only after the file and then its folder are flushed, and
 * renaming must wait for that.
 */
#include "usb/core/stickjournal.h"

#include "usb/core/usbmessages.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

constexpr char kHead[] = "clipvane stick journal 1\n";
constexpr char kEnd[] = "end ";

QByteArray Seal(const QByteArray& body) {
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex();
}

} // namespace

QString JournalPath(const QString& root) {
    return root + QStringLiteral("~cvjrnl.tmp");
}

// Two moves end in "end 2 " and 40 hex digits. Paths must hold no tab or newline, since these
// separate the fields and lines.
QByteArray JournalBytes(const QList<StickMove>& moves) {
    QByteArray body(kHead);
    for (const StickMove& move : moves) {
        body += move.temp.toUtf8() + '\t' + move.final.toUtf8() + '\t' + move.aside.toUtf8() + '\n';
    }
    return body + kEnd + QByteArray::number(moves.size()) + ' ' + Seal(body) + '\n';
}

// Use `moves` only when this returns true: a bad line or a wrong count is found after earlier
// moves were appended.
bool ParseJournal(const QByteArray& bytes, QList<StickMove>* moves) {
    moves->clear();
    const qsizetype end = bytes.lastIndexOf(QByteArray("\n") + kEnd);
    if (!bytes.startsWith(kHead) || end < 0 || !bytes.endsWith('\n')) {
        return false;
    }
    // Keeps the newline before "end ", because the seal was taken over it.
    const QByteArray body = bytes.left(end + 1);
    const QList<QByteArray> seal = bytes.mid(end + 1 + qstrlen(kEnd)).trimmed().split(' ');
    if (seal.size() != 2 || seal[1] != Seal(body)) {
        return false;
    }
    const QList<QByteArray> lines = body.mid(qstrlen(kHead)).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        // An empty third field is valid: "a", tab, "b", tab still splits into three.
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty()) {
            return false;
        }
        moves->append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]),
                       QString::fromUtf8(fields[2])});
    }
    return seal[0] == QByteArray::number(moves->size());
}

UsbOutcome WriteJournal(const QString& root, const QList<StickMove>& moves, StickSync& sync) {
    const QString path = JournalPath(root);
    QFile file(path);
    // NewOnly makes an existing journal an error, so one that is not yet settled is never
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return UsbOutcome::Failure(CannotCreateMessage(path, file.errorString()));
    }
    const QByteArray bytes = JournalBytes(moves);
    UsbMessage reason;
    if (file.write(bytes) != bytes.size()) {
        reason = CannotWriteMessage(path, file.errorString());
    } else if (const Outcome synced = sync.SyncFile(file); !synced) {
        reason = CannotSyncMessage(path, synced.detail);
    }
    file.close();
    // The folder flush makes the journal's name durable, not just its contents.
    if (reason.IsEmpty()) {
        if (const Outcome synced = sync.SyncFolder(root); !synced) {
            reason = CannotSyncMessage(root, synced.detail);
        }
    }
    if (!reason.IsEmpty()) {
        // No move has begun: the stick is as it was once the journal is gone.
        if (sync.Remove(path)) {
            (void)sync.SyncFolder(root);
        }
        return UsbOutcome::Failure(reason);
    }
    return UsbOutcome::Success();
}
