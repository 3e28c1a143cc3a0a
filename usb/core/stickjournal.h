#pragma once

#include "usb/core/stickio.h"
#include "usb/core/usboutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The record of one commit on the stick, written and flushed before its first rename and removed
// last. It lists the moves of the commit; whoever finds it on the stick (the next write, or a
// repair) settles them from whatever point they reached.

// One move, by paths relative to the stick's root.
struct StickMove {
    QString temp;  // the staged, verified copy
    QString final; // its name once in place
    QString aside; // where the earlier file at `final` goes first; empty when there is none
    bool operator==(const StickMove&) const = default;
};

// "~cvjrnl.tmp" in the stick's root (ends with a separator): a name the board ignores.
QString JournalPath(const QString& root);

QByteArray JournalBytes(const QList<StickMove>& moves);

// False when `bytes` are not a whole journal: its write was cut short, and so no move has begun.
bool ParseJournal(const QByteArray& bytes, QList<StickMove>* moves);

// Creates the journal (there must be none), writes it, flushes it and the root folder. On failure
// it is removed again; when even that fails, it stays for the next run to settle.
UsbOutcome WriteJournal(const QString& root, const QList<StickMove>& moves, StickSync& sync);
