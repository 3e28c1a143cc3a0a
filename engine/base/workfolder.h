#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// A job's private work folder, <parent><prefix>-XXXXXX/, holding a lock file that names its
// owner (process id, program and host). It is removed with everything in it when the object
// goes; a folder whose owner died without that is removed by SweepAbandonedWorkFolders.
class WorkFolder {
public:
    WorkFolder(const QString& parent, const QString& prefix); // `parent` must exist
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool IsValid() const { return valid_; }
    QString Path() const { return path_; } // ends with '/'
    QString ErrorString() const { return error_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool valid_ = false;
    QString error_;
};

// The prefix of the writers' job folders below clip/temp ("job-qmb-XXXXXX"), for the sweep.
inline constexpr char kJobFolderPrefix[] = "job";

// The lock file's name inside a work folder.
inline constexpr char kWorkFolderLockName[] = "owner.lock";

// Removes the folders directly below `parent` whose names begin with `prefix` + '-' and whose
// owner is gone: its lock names a process that no longer runs. A folder whose owner runs is
// never touched. A folder without a lock, or with one that names no process, goes once it is an
// hour old. Sweeps may run at once, in processes or threads: each folder is removed by one of
// them. Returns how many this sweep removed.
int SweepAbandonedWorkFolders(const QString& parent, const QString& prefix);
