#pragma once

#include "engine/base/outcome.h"
#include "usb/core/boardcodepage.h"
#include "usb/core/usbitem.h"

#include <QString>

// The two write commands after a drive has been chosen. `root` is the drive's root folder (a
// separator is added when it has none). On failure the outcome's detail is the operator's message
// in the language in force and its messageId the string-table entry when one applies
// (FileMissing, BoardCapacityExceeded over the NAND limit, NoFilesListed for an empty
// selection); what was written before a failure stays on the drive.

// usb2nand.qcf, quadd.qcm in the NAND form, then the files into nand1/.
Outcome WriteUsbNand(const QString& root, const UsbSelection& selection, BoardCodePage codePage);

// quadd.qcm in the PLAY form, then the files into usbplay/.
Outcome WriteUsbPlay(const QString& root, const UsbSelection& selection, BoardCodePage codePage);
