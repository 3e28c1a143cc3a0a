#pragma once

#include "engine/base/outcome.h"
#include "engine/base/systemerror.h"

#include <QString>

#include <cstdint>

class QFile;

// The system calls of the stick writer that differ between platforms. Failures are reported as
// the system's text for the error ("No space left on device").

// What identifies a file on its file system: the device and the file's number there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names, following links. False when it cannot be asked.
bool IdentifyFile(const QString& path, FileIdentity* identity);

// The system's text for the error of the last failed call on this thread.
QString LastSystemErrorText();

// Flushes to the device what the stick writer has written, and changes names on the stick. The
// writer calls SyncFile for every file it writes, before closing it, SyncFolder for every folder
// whose names it changed, and Rename and Remove for every name it moves or removes; tests stand
// in their own to see the calls or to fail one. A failure's detail is the system's text for the
// error alone ("Input/output error"): the writer names the path in its own message.
class StickSync {
public:
    virtual ~StickSync() = default;
    virtual Outcome SyncFile(QFile& file);
    virtual Outcome SyncFolder(const QString& folder);
    // Renames `from` to `to`; the writer never renames onto a name that exists.
    virtual Outcome Rename(const QString& from, const QString& to);
    virtual Outcome Remove(const QString& path);
};

// The system's flush: fsync of the file (then its pages are dropped from the cache, so that the
// verification reads back from the device), fsync of the folder.
StickSync& SystemStickSync();
