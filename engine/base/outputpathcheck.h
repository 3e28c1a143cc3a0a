#pragma once

#include "engine/base/outcome.h"

#include <QString>

// Why a path may not be written as a job's output.
enum class OutputPathProblem {
    None,
    IsSource,    // the same file as the source (the same device and inode, links followed)
    NotRegular,  // exists and is a folder, a device, a FIFO or a socket (links followed)
    Unreachable, // cannot be looked up: a name too long, a part that is no folder, no access
};

// Checks, before any work, that writing `outputPath` destroys neither the source nor anything
// that is not a plain file. A missing output, or a link to a regular file, may be written.
OutputPathProblem OutputPathProblemOf(const QString& sourcePath, const QString& outputPath);

// The same check with the operator's words: "cannot write OUT: it is the source itself", and
// MessageId::OutputIsSource, MessageId::OutputNotRegular or MessageId::ConversionFailed for the
// dialogs.
Outcome CheckOutputPath(const QString& sourcePath, const QString& outputPath);

// Checks, before any work, that the folder of `outputPath` (of the file a link there names)
// takes a new file, by making and removing the short temporary file the output is written
// under. "cannot create OUT: the folder F takes no new file: Permission denied", with
// MessageId::OutputFolderNotWritable.
Outcome CheckOutputFolder(const QString& outputPath);
