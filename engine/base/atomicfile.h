#pragma once

#include "engine/base/stoptoken.h"

#include <QFile>
#include <QString>

// A file written whole or not at all. The bytes go to a temporary file with a short name in the
// target's folder (so it fits beside a name of any allowed length), which Commit syncs and
// renames over the target. A link to a regular file is written through: the file it names is
// replaced and the link stays. A stop of the job (`stop`) before Commit discards the new bytes
// and leaves an earlier file as it was. Every error names the system's cause.
class AtomicFile {
public:
    explicit AtomicFile(QString path, StopToken stop = {});
    ~AtomicFile(); // removes the temporary file unless it was committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open();
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    bool Seek(qint64 position);
    bool Commit();
    // Commit without serving a stop: for a file that belongs to one already committed.
    bool CommitEvenIfStopped();
    // Drops the new bytes, with `error` as the reason ErrorString gives.
    void Abandon(const QString& error);

    // "cannot write /a/b.qmb: No space left on device"; empty while nothing failed.
    QString ErrorString() const { return error_; }
    // Where the bytes go: the target, or the file a link at the target names.
    QString TargetPath() const { return target_; }
    // The temporary file, while open; empty otherwise.
    QString TemporaryPath() const;

private:
    bool Prepare(); // flushes the bytes to the disk under the temporary name
    bool Replace(); // renames the temporary file over the target
    bool Fail(const QString& what, int errorNumber);
    bool FailFile(const QString& what);
    void Discard();

    QString path_;
    QString target_;
    QFile temp_;
    bool created_ = false;
    bool committed_ = false;
    QString error_;
    StopToken stop_;
};

// Platform parts: flush the file's data to the disk, rename `from` over `to` in one step, and
// flush a folder's names (after a rename in it) to the disk. Each returns 0 or the error number.
int SyncFileToDisk(QFile& file);
int ReplaceFile(const QString& from, const QString& to);
int SyncFolderToDisk(const QString& folder);
