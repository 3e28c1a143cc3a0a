/*
 * Settles a commit that was interrupted, either finishing its moves or taking them back, as the
 * staged copies still present decide. Moves are carried first, then the files no longer needed are
 * removed, and the journal goes last, because it alone tells which files belong together. Each
 * step looks at what is on the stick before it acts, so a run that is itself cut short can be
 * repeated. A repair reads the journal from the stick, settles it, and then sweeps away stray
 * temporaries.
 */
#include "usb/core/stickrepair.h"

#include "engine/base/filehelpers.h"
#include "usb/core/usbmessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Keeps the separator at the end: "E:/nand1/a.bin" gives "E:/nand1/".
QString FolderOf(const QString& path) {
    return path.left(LastSeparatorIndex(path) + 1);
}

// exists() follows links and is false for a dangling one, yet the name is taken; the second test
// catches that.
bool Present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// An empty root stays empty, as adding a separator would turn it into the file system's root.
QString WithSeparator(const QString& root) {
    return root.isEmpty() || IsPathSeparator(root.back()) ? root : root + u'/';
}

UsbOutcome Move(StickSync& sync, const QString& from, const QString& to) {
    if (const Outcome renamed = sync.Rename(from, to); !renamed) {
        return UsbOutcome::Failure(CannotMoveMessage(from, to, renamed.detail));
    }
    return UsbOutcome::Success();
}

UsbOutcome Flush(StickSync& sync, const QString& folder) {
    if (const Outcome synced = sync.SyncFolder(folder); !synced) {
        return UsbOutcome::Failure(CannotSyncMessage(folder, synced.detail));
    }
    return UsbOutcome::Success();
}

// One move brought forward: the earlier file aside, the copy into place.
UsbOutcome MoveForward(const QString& root, const StickMove& move, StickSync& sync) {
    const QString temp = root + move.temp;
    const QString final = root + move.final;
    // The copy's rename is the last one of a move, so a missing copy means the move was already
    // made.
    if (!Present(temp)) {
        return UsbOutcome::Success(); // in place
    }
    // The copy is still staged, so whatever has the final name is the earlier file. It must go
    // aside first; with no aside name, or one already taken, the move fails rather than overwrite
    // a file.
    if (Present(final)) {
        const QString aside = move.aside.isEmpty() ? QString() : root + move.aside;
        if (aside.isEmpty() || Present(aside)) {
            return UsbOutcome::Failure(CannotMoveMessage(temp, final, SystemErrorText(EEXIST)));
        }
        if (UsbOutcome moved = Move(sync, final, aside); !moved) {
            return moved;
        }
    }
    if (UsbOutcome moved = Move(sync, temp, final); !moved) {
        return moved;
    }
    // Flushed for each move, so the next one begins only once this one is on the device.
    return Flush(sync, FolderOf(final));
}

// One move taken back: the copy out of place again, the earlier file back at its name.
UsbOutcome MoveBack(const QString& root, const StickMove& move, StickSync& sync) {
    const QString temp = root + move.temp;
    const QString final = root + move.final;
    const QString aside = move.aside.isEmpty() ? QString() : root + move.aside;
    bool changed = false;
    // Without the earlier file aside, a file at the final name of a replacing move may be the
    // earlier one: it stays.
    if (!Present(temp) && Present(final) && (aside.isEmpty() || Present(aside))) {
        if (UsbOutcome moved = Move(sync, final, temp); !moved) {
            return moved;
        }
        changed = true;
    }
    // Covers two states: the copy was just moved out above, or the commit stopped after setting
    // the earlier file aside. With the new file at `final` and the old one at `aside`, the first
    // rename frees `final` and this one restores the old file.
    if (!aside.isEmpty() && Present(aside) && !Present(final)) {
        if (UsbOutcome moved = Move(sync, aside, final); !moved) {
            return moved;
        }
        changed = true;
    }
    return changed ? Flush(sync, FolderOf(final)) : UsbOutcome::Success();
}

} // namespace

// One staged copy left is enough to go back: with three moves of which two are done, the third
// copy is still present and all are undone. Taking a move back makes its copy reappear, so a
// repeated run after an interruption keeps to the same direction.
SettleDirection DirectionToSettle(const QString& root, const QList<StickMove>& moves) {
    for (const StickMove& move : moves) {
        if (Present(root + move.temp)) {
            return SettleDirection::Back;
        }
    }
    return SettleDirection::Forward;
}

// Stops at the first failure, leaving the remaining moves as they are for a later run.
UsbOutcome CarryMoves(const QString& root, const QList<StickMove>& moves, SettleDirection direction,
                      StickSync& sync) {
    const bool forward = direction == SettleDirection::Forward;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        // Going back runs from the last move to the first, undoing them in the opposite order: of
        // three moves, i = 0 takes index 2.
        const StickMove& move = moves[forward ? i : moves.size() - 1 - i];
        if (UsbOutcome moved = forward ? MoveForward(root, move, sync) : MoveBack(root, move, sync);
            !moved) {
            return moved;
        }
    }
    return UsbOutcome::Success();
}

// Call only after CarryMoves succeeded. Going forward, the earlier files set aside are now
// surplus; going back, the staged copies are. A file that cannot be removed is noted in
// `leftovers` and does not fail the call, but a failed flush does.
UsbOutcome ClearSettled(const QString& root, const QList<StickMove>& moves,
                        SettleDirection direction, StickSync& sync, QList<UsbMessage>* leftovers) {
    const bool forward = direction == SettleDirection::Forward;
    QStringList folders;
    for (const StickMove& move : moves) {
        const QString& name = forward ? move.aside : move.temp;
        if (name.isEmpty() || !Present(root + name)) {
            continue;
        }
        if (const Outcome removed = sync.Remove(root + name); !removed) {
            leftovers->append(CannotRemoveMessage(root + name, removed.detail));
            continue;
        }
        if (!folders.contains(FolderOf(root + name))) {
            folders.append(FolderOf(root + name));
        }
    }
    // These removals must reach the device before the journal goes, or a power cut could bring
    // back files that no journal names.
    for (const QString& folder : folders) {
        if (UsbOutcome flushed = Flush(sync, folder); !flushed) {
            return flushed;
        }
    }
    // If the journal cannot be removed, the moves are still settled, so this is a leftover and not
    // a failure. The next run finds it and settles it again.
    if (const Outcome removed = sync.Remove(JournalPath(root)); !removed) {
        leftovers->append(CannotRemoveMessage(JournalPath(root), removed.detail));
        return UsbOutcome::Success();
    }
    return Flush(sync, root);
}

UsbOutcome SettleJournal(const QString& root, const QList<StickMove>& moves,
                         SettleDirection direction, StickSync& sync, QList<UsbMessage>* leftovers) {
    // Clearing before the moves are carried could delete the only copy of a file.
    if (UsbOutcome carried = CarryMoves(root, moves, direction, sync); !carried) {
        return carried;
    }
    return ClearSettled(root, moves, direction, sync, leftovers);
}

// Looks at the stick as it is after the failure, since some moves may have been carried by then.
// It adds where each earlier file now lies and whether the next run will finish or restore.
UsbOutcome WithUnsettledState(const UsbOutcome& failure, const QString& root,
                              const QList<StickMove>& moves) {
    UsbOutcome said = failure;
    for (const StickMove& move : moves) {
        if (!move.aside.isEmpty() && Present(root + move.aside)) {
            said = said.Then(EarlierFileAsideMessage(root + move.final, root + move.aside));
        }
    }
    return said.Then(DirectionToSettle(root, moves) == SettleDirection::Forward
                         ? NextRunFinishesMessage(root)
                         : NextRunRestoresMessage(root));
}

UsbOutcome RepairStick(const QString& driveRoot, StickSync& sync, StickRepairReport* report) {
    StickRepairReport own;
    // `report` may be null; the local one then takes the results. Resetting it keeps an earlier
    // run's count out of this one.
    StickRepairReport& done = report ? *report : own;
    done = {};
    const QString root = WithSeparator(driveRoot);
    const QString journal = JournalPath(root);
    if (Present(journal)) {
        QFile file(journal);
        if (!file.open(QIODevice::ReadOnly)) {
            return UsbOutcome::Failure(CannotReadMessage(journal, file.errorString()));
        }
        const QByteArray bytes = file.readAll();
        // readAll returns what it got even after an error. Without this check a partial read would
        // look like a journal cut short, and it would be discarded with moves still open.
        if (file.error() != QFileDevice::NoError) {
            return UsbOutcome::Failure(CannotReadMessage(journal, file.errorString()));
        }
        file.close();
        QList<StickMove> moves;
        if (ParseJournal(bytes, &moves)) {
            // Kept for the report below, because settling removes the files the direction is
            // judged by.
            const SettleDirection direction = DirectionToSettle(root, moves);
            QList<UsbMessage> leftovers; // removed below, as files no journal names
            if (UsbOutcome settled = SettleJournal(root, moves, direction, sync, &leftovers);
                !settled) {
                return WithUnsettledState(settled, root, moves);
            }
            done.action = direction == SettleDirection::Forward
                              ? StickRepairReport::Action::Finished
                              : StickRepairReport::Action::TakenBack;
        } else {
            // Its own write was cut short, so no move had begun.
            if (const Outcome removed = sync.Remove(journal); !removed) {
                return UsbOutcome::Failure(CannotRemoveMessage(journal, removed.detail));
            }
            if (UsbOutcome flushed = Flush(sync, root); !flushed) {
                return flushed;
            }
            done.action = StickRepairReport::Action::Discarded;
        }
    }
    // Comes after the journal is settled, since the journal's own name matches the pattern too and
    // would be deleted with its moves still open. Only these three folders are searched, not their
    // subfolders, and one that does not exist yields no names.
    for (const QString& folder :
         {root, root + QStringLiteral("nand1/"), root + QStringLiteral("usbplay/")}) {
        const QStringList names = QDir(folder).entryList({QStringLiteral("~cv*.tmp")},
                                                         QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            if (const Outcome removed = sync.Remove(folder + name); !removed) {
                return UsbOutcome::Failure(CannotRemoveMessage(folder + name, removed.detail));
            }
        }
        if (!names.isEmpty()) {
            // Counted per folder once all its files are gone; a failed removal returns before its
            // folder is added.
            done.removedTemporaries += static_cast<int>(names.size());
            if (UsbOutcome flushed = Flush(sync, folder); !flushed) {
                return flushed;
            }
        }
    }
    return UsbOutcome::Success();
}

// Gives one line for what became of the journal and one for the removed temporaries, leaving out
// what does not apply. Only when both are absent does it say there was nothing to repair.
QString StickRepairMessage(const StickRepairReport& report) {
    QStringList lines;
    switch (report.action) {
    case StickRepairReport::Action::Finished:
        lines.append(RepairFinishedMessage());
        break;
    case StickRepairReport::Action::TakenBack:
    case StickRepairReport::Action::Discarded: // cut short before its first move
        lines.append(RepairTakenBackMessage());
        break;
    case StickRepairReport::Action::None:
        break;
    }
    if (report.removedTemporaries > 0) {
        lines.append(RepairRemovedMessage(report.removedTemporaries));
    }
    if (lines.isEmpty()) {
        lines.append(NothingToRepairMessage());
    }
    return lines.join(u'\n');
}
