#pragma once

#include <QString>

// How far a write run has gone.
struct UsbWriteProgress {
    enum class Stage {
        Copying,   // a file is written to the drive
        Verifying, // a written file is read back
        Finishing, // the files go into place and the drive is flushed: the stick is made safe
    };
    Stage stage = Stage::Copying;
    QString fileName; // the file copied or verified
    int file = 0;     // its number, 1 to files
    int files = 0;
    qint64 bytesDone = 0;  // written plus read back so far
    qint64 bytesTotal = 0; // twice the bytes of all files: each is written and read back
};

// What a write run reports as it goes, and whether it is to stop; both are called on the run's
// thread. A stop is honoured until the commit point (the journal on the drive): the run ends
// with the drive as it was. After that point the run finishes.
class UsbWriteWatch {
public:
    virtual ~UsbWriteWatch() = default;
    virtual void Report(const UsbWriteProgress& progress) { (void)progress; }
    virtual bool StopRequested() { return false; }
};

// For callers that neither watch nor stop a run.
inline UsbWriteWatch& NoUsbWriteWatch() {
    static UsbWriteWatch watch;
    return watch;
}
