#pragma once

#include <QList>
#include <QString>

// One file of the USB selection.
struct UsbItem {
    QString filePath;    // absolute path of the playback file
    QString fileName;    // the text of filePath after its last separator
    qint64 fileSize = 0; // length in bytes, measured when the entry was added
};

using UsbSelection = QList<UsbItem>;

// Builds the entry for `path`, measuring its length now. False when the file cannot be found or
// is not a regular file.
bool MakeUsbItem(const QString& path, UsbItem* item);

// The sum of fileSize over the selection; 0 when it is empty.
qint64 TotalSelectionSize(const UsbSelection& selection);

// The size label's figure: "0KB", "1KB", "<n>KB" up to 1 MiB, then "<m>.<k>MB" with k in
// hundredths of a MiB rounded down (0 to 102).
QString FormatTotalSize(qint64 totalBytes);
