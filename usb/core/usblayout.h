#pragma once

#include "texts/boardcodepage.h"
#include "usb/core/usbitem.h"
#include "usb/core/usboutcome.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The two drive layouts the board reads: the names they take and the bytes of their scenario
// files.

constexpr int kMaxUsbItems = 10;
constexpr qint64 kNandSizeLimit = 31457280; // 30 MiB, the most the board's NAND takes
constexpr int kMaxBoardPathLength = 259;

enum class ScenarioForm {
    Nand, // names the files on the board's drive N:
    Play, // names the files by the code of C:\usbplay\<name>
};

// "C:\usbplay\<name>", the path under which the board plays a file of the PLAY layout.
QString PlayBoardPath(const QString& fileName);

// CRC-16/XMODEM over the UTF-16LE code units of the board path of `fileName`.
std::uint16_t BoardPathCode(const QString& fileName);

// Checks that every name of the selection can go into the scenario and onto a FAT drive: a
// code-page conversion that cannot run, a character the code page has no code for, one that FAT
// does not allow in names, a name that Windows reserves for a device (CON, NUL.qmb, COM1.qma, ...),
// or a PLAY board path over 259 characters refuses the selection with a message naming the file.
UsbOutcome CheckBoardNames(const UsbSelection& selection, ScenarioForm form,
                           BoardCodePage codePage);

// The 17 bytes of usb2nand.qcf.
QByteArray NandConfigBytes();

// The bytes of quadd.qcm. Fails, with no bytes, on a name the code page cannot take or a
// conversion that cannot run, as CheckBoardNames does.
UsbOutcome BuildScenario(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage,
                         QByteArray* bytes);
// The same bytes; empty on failure.
QByteArray ScenarioBytes(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage);
