#pragma once

#include "engine/base/outcome.h"
#include "texts/boardcodepage.h"
#include "usb/core/stickio.h"
#include "usb/core/usbitem.h"
#include "usb/core/usbwritewatch.h"

#include <QString>
#include <QStringList>

// The two write commands after a drive has been chosen. `root` is the drive's root folder (a
// separator is added when it has none).
//
// One run is one step. First a write cut short on the drive earlier is settled (RepairStick).
// Then everything is checked before anything is written (the selection, each entry a regular
// file, no entry that is the very file it would replace on the drive, no two entries whose names
// are equal without case, names the drive and the board can take in the code page, the NAND
// limit, the free space); then each movie is copied under a temporary name and read back, and
// the scenario files after them in the same way; then the commit puts them in place under a
// journal, the scenario last (StickStage). Every file and folder written is flushed to the
// device through `sync`. The run succeeds only when every file is in place and flushed.
//
// A failure, a kill or a power loss leaves, after the failure or after the next run, either the
// complete earlier state of the drive or the complete new one, and no `~cv` file. When a failed
// run cannot put the drive back itself, its message says where the earlier files are and that
// the next write or `clipvane-cli usb repair` restores them.
//
// On failure the outcome's detail names the path or value and the cause, its messageId is the
// string-table entry when one applies (FileMissing, BoardCapacityExceeded, NoFilesListed,
// UsbWriteCancelled, UsbFileDamaged, UsbFileMislabelled, UsbNotBoardFile), and `text` is the
// operator's message in the language in force.
struct UsbWriteResult {
    Outcome outcome;
    QString text;         // on failure, what the dialog and clipvane-cli usb show
    QString folderName;   // nand1 or usbplay, once written
    int olderFiles = 0;   // files in that folder that the new scenario does not name
    QStringList warnings; // what a successful run could not remove, and that the next one will
};

// usb2nand.qcf and quadd.qcm in the NAND form, the files in nand1/.
UsbWriteResult WriteUsbNand(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync = SystemStickSync(),
                            UsbWriteWatch& watch = NoUsbWriteWatch());

// quadd.qcm in the PLAY form, the files in usbplay/.
UsbWriteResult WriteUsbPlay(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync = SystemStickSync(),
                            UsbWriteWatch& watch = NoUsbWriteWatch());

// What a write went to: a removable drive, or a folder that is none (the files are in it, and
// there is nothing to remove).
enum class UsbTarget { RemovableDrive, Folder };

// The operator's text after a successful run to `root`: text 107 or 111, the count of older
// files when there are any, and that the drive can be removed, or for a folder that the files
// were written to it.
QString UsbWriteSuccessMessage(const UsbWriteResult& result, bool nand,
                               UsbTarget target = UsbTarget::RemovableDrive,
                               const QString& root = {});
