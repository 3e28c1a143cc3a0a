#pragma once

#include "texts/boardcodepage.h"
#include "usb/core/usbitem.h"
#include "usb/core/usblayout.h"
#include "usb/core/usboutcome.h"

#include <QString>
#include <QStringList>

// What one write run copies: each file of the selection once, under its name in the layout's
// folder, in selection order.
struct UsbCopy {
    QString source;
    QString destination;
    qint64 length = 0;
};

struct UsbWritePlan {
    QString root;   // ends with a separator
    QString folder; // root + "nand1/" or "usbplay/"
    QList<UsbCopy> copies;
    QByteArray config;   // usb2nand.qcf (NAND only)
    QByteArray scenario; // quadd.qcm
};

// Checks the selection against the drive before anything is written and lays out the copies and
// the scenario files: an empty selection, the NAND limit, entries missing or not regular files,
// names the board or the drive cannot take (a code-page conversion that cannot run included),
// two entries of one name without case that are different files, an entry that is the drive's
// own file it would replace, the free space, and last each file's content as the readers check
// it (header, table, sums): a damaged file or one of another format than its name says.
UsbOutcome PlanUsbWrite(const QString& root, const UsbSelection& selection, ScenarioForm form,
                        BoardCodePage codePage, UsbWritePlan* plan);
