#pragma once

#include <QString>

// Whether process `pid` on this machine still runs the program `program` (its file name, as a
// lock file records it). A process that cannot be looked at counts as running, so that only a
// process known to be gone, or a number taken over by another program, gives false.
bool ProcessStillRuns(qint64 pid, const QString& program);
