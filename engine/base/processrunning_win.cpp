/*
 * Judges by the process number alone, from whether the process has ended.
 */
#include "engine/base/processrunning.h"

#include <windows.h>

bool ProcessStillRuns(qint64 pid, const QString& program) {
    Q_UNUSED(program);
    if (pid <= 0) {
        return false;
    }
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) {
        return ::GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    }
    DWORD code = 0;
    const bool known = ::GetExitCodeProcess(process, &code) != 0;
    ::CloseHandle(process);
    // An ended process can still be opened while a handle to it remains, so its exit code decides.
    return !known || code == STILL_ACTIVE;
}
