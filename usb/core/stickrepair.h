#pragma once

#include "usb/core/stickio.h"
#include "usb/core/stickjournal.h"
#include "usb/core/usboutcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// Settling a commit's journal, and repairing a stick on which a write was cut short.
//
// A journal is settled forward when every staged copy it lists is already in place (the commit
// was cut short only while it removed the earlier files), and back otherwise. So a write cut
// short by a failure, a kill or a power loss leaves, once settled, either the complete earlier
// state of the stick or the complete new one, never a mix. Both directions start from whatever
// point the moves reached, and settling a settled journal again changes nothing.

enum class SettleDirection {
    Forward, // the copies into place, the earlier files removed
    Back,    // the copies out of place again, the earlier files back, the copies removed
};

SettleDirection DirectionToSettle(const QString& root, const QList<StickMove>& moves);

// Carries the journal's moves through in `direction`, flushing each folder it changes. `root`
// ends with a separator.
UsbOutcome CarryMoves(const QString& root, const QList<StickMove>& moves, SettleDirection direction,
                      StickSync& sync);
// After CarryMoves: removes what is left of the other side (the earlier files, or the copies),
// flushes their folders, and removes the journal last. A file that cannot be removed does not
// stop it: its message is added to `leftovers` (the next repair removes it, as a `~cv` file that
// no journal names). On failure the journal stays.
UsbOutcome ClearSettled(const QString& root, const QList<StickMove>& moves,
                        SettleDirection direction, StickSync& sync, QList<UsbMessage>* leftovers);
// Both.
UsbOutcome SettleJournal(const QString& root, const QList<StickMove>& moves,
                         SettleDirection direction, StickSync& sync, QList<UsbMessage>* leftovers);

// A failed settle with what the operator needs after it: where each earlier file is that is not
// at its name, and that the next write or a repair restores the drive (or finishes the write,
// when the journal settles forward).
UsbOutcome WithUnsettledState(const UsbOutcome& failure, const QString& root,
                              const QList<StickMove>& moves);

struct StickRepairReport {
    enum class Action {
        None,      // no journal on the stick
        Finished,  // a write cut short after its copies were in place was finished
        TakenBack, // a write cut short before was taken back
        Discarded, // a journal whose own write was cut short (no move had begun) was removed
    };
    Action action = Action::None;
    int removedTemporaries = 0; // `~cv*.tmp` files that no journal named
};

// What every write run and the writer dialog do first on the drive at `root`: settle a journal
// found there, then remove the `~cv*.tmp` files of the root and the layout folders that no
// journal names.
UsbOutcome RepairStick(const QString& root, StickSync& sync = SystemStickSync(),
                       StickRepairReport* report = nullptr);

// The operator's text of a repair that succeeded.
QString StickRepairMessage(const StickRepairReport& report);
