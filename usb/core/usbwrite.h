#pragma once

#include "engine/base/outcome.h"
#include "usb/core/boardcodepage.h"
#include "usb/core/stickio.h"
#include "usb/core/usbitem.h"

#include <QString>

// The two write commands after a drive has been chosen. `root` is the drive's root folder (a
// separator is added when it has none).
//
// One run is one step: everything is checked before anything is written (the selection, each
// entry a regular file, no entry that is the very file it would replace on the drive, no two
// entries whose names are equal without case, names the drive and the board can take, the NAND
// limit, the free space); then each movie is copied under a temporary name, read back and
// renamed into place, and the scenario files come last in the same way. Every file and folder
// written is flushed to the device through `sync`. A failure leaves the drive's earlier files as
// they were and no temporary file behind.
//
// On failure the outcome's detail is the operator's message in the language in force and its
// messageId the string-table entry when one applies (FileMissing, BoardCapacityExceeded,
// NoFilesListed).
struct UsbWriteResult {
    Outcome outcome;
    QString folderName; // nand1 or usbplay, once written
    int olderFiles = 0; // files in that folder that the new scenario does not name
};

// usb2nand.qcf and quadd.qcm in the NAND form, the files in nand1/.
UsbWriteResult WriteUsbNand(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync = SystemStickSync());

// quadd.qcm in the PLAY form, the files in usbplay/.
UsbWriteResult WriteUsbPlay(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync = SystemStickSync());

// The operator's text after a successful run: text 107 or 111, the count of older files when
// there are any, and that the drive can be removed.
QString UsbWriteSuccessMessage(const UsbWriteResult& result, bool nand);
