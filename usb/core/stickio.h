#pragma once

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

// Flushes to the device what the stick writer has written. The writer calls SyncFile for every
// file it writes, before closing it, and SyncFolder for every folder whose names it changed;
// tests stand in their own to see the calls. Each returns an empty text on success, else the
// system's reason.
class StickSync {
public:
    virtual ~StickSync() = default;
    virtual QString SyncFile(QFile& file);
    virtual QString SyncFolder(const QString& folder);
};

// The system's flush: fsync of the file (then its pages are dropped from the cache, so that the
// verification reads back from the device), fsync of the folder.
StickSync& SystemStickSync();
