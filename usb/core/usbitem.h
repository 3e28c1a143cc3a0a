#pragma once

#include "engine/base/outcome.h"

#include <QList>
#include <QString>

// One file of the USB selection.
struct UsbItem {
    QString filePath;    // absolute path of the playback file
    QString fileName;    // the text of filePath after its last separator
    qint64 fileSize = 0; // length in bytes, measured when the entry was added
};

using UsbSelection = QList<UsbItem>;

struct UsbItemResult {
    Outcome outcome; // fails when the file is missing or not a regular file
    QString text;    // then the operator's message
    UsbItem item;
};

// Builds the entry for `path`, measuring its length now.
UsbItemResult MakeUsbItem(const QString& path);

// The sum of fileSize over the selection; 0 when it is empty.
qint64 TotalSelectionSize(const UsbSelection& selection);

// The size label's figure: "0KB", "1KB", "<n>KB" up to 1 MiB, then "<m>.<k>MB" with k in
// hundredths of a MiB rounded down (0 to 102).
QString FormatTotalSize(qint64 totalBytes);
