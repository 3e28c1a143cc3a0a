#pragma once

#include "usb/core/usboutcome.h"
#include "usb/core/usbwritewatch.h"

#include <QString>

struct BoardFileCheck;

// The messages of the USB write commands. What can fail gives a UsbMessage: a detail by the
// wording rule, and the operator's text in the language in force. The operator's texts end with
// a tab, as the string table's message texts do.

// "<path> " followed by text 108.
UsbMessage MissingFileMessage(const QString& path);
UsbMessage CannotCreateMessage(const QString& path, const QString& reason);
UsbMessage CannotReadMessage(const QString& path, const QString& reason);
UsbMessage CannotWriteMessage(const QString& path, const QString& reason);
UsbMessage ShortCopyMessage(const QString& path, qint64 copied, qint64 expected);
UsbMessage CannotMakeFolderMessage(const QString& path, const QString& reason);
UsbMessage CannotSyncMessage(const QString& path, const QString& reason);
UsbMessage CannotMoveMessage(const QString& from, const QString& to, const QString& reason);
UsbMessage CannotRemoveMessage(const QString& path, const QString& reason);
// Where an earlier file of the drive is while a write is not settled.
UsbMessage EarlierFileAsideMessage(const QString& path, const QString& asidePath);
// That the next write to the drive at `root`, or a repair, restores its earlier state.
UsbMessage NextRunRestoresMessage(const QString& root);
// That the next write or a repair finishes the write, whose new files are all in place.
UsbMessage NextRunFinishesMessage(const QString& root);
// That the next write or a repair removes what a finished write could not.
UsbMessage NextRunRemovesMessage(const QString& root);
// The conversion to the board's code page cannot run at all (its module cannot be loaded).
UsbMessage CodePageUnavailableMessage(const QString& codePageName, const QString& reason);
UsbMessage CopyDiffersMessage(const QString& path);
UsbMessage NoDriveFolderMessage(const QString& root);
UsbMessage NotARegularFileMessage(const QString& path);
UsbMessage SameNameTwiceMessage(const QString& first, const QString& second);
UsbMessage OverwritesItselfMessage(const QString& path);
UsbMessage NotEnoughSpaceMessage(const QString& root, qint64 needed, qint64 available);
UsbMessage ReservedNameMessage(const QString& path);
UsbMessage NameNotInCodePageMessage(const QString& path, const QString& codePageName);
UsbMessage NameNotForFatMessage(const QString& path);
UsbMessage BoardPathTooLongMessage(const QString& path);
// Text 110.
UsbMessage NoFilesListedMessage();
// Text 109 with NandLimitNote; `total` is the selection's size in bytes.
UsbMessage NandLimitMessage(qint64 total);
// Follows text 109: files already in the folder are not part of the total.
QString NandLimitNote();
// Text 173.
UsbMessage WriteCancelledMessage();
// Texts 174 to 176 for a file that CheckBoardFileAt refused (its detail is the check's).
UsbMessage RefusedContentMessage(const QString& path, const BoardFileCheck& check);
// `reason` is the disk service's, or the system's (the same text in both forms), or one of ours.
UsbMessage CannotEjectMessage(const QString& reason);
UsbMessage CannotEjectMessage(const UsbMessage& reason);
// The reason given when no file system of the disk service is mounted at the folder.
UsbMessage NotMountedByDiskServiceMessage(const QString& mountPoint);

QString RepairFinishedMessage();
QString RepairTakenBackMessage();
QString RepairRemovedMessage(int count);
QString NothingToRepairMessage();
// The progress line of a write: the stage, the file and its number, the bytes (texts 170-172).
QString UsbProgressText(const UsbWriteProgress& progress);
// "<n> older files in <folder> are not in the scenario".
QString OlderFilesMessage(int count, const QString& folderName);
QString StickCanBeRemovedMessage();
// Text 177: a write to a folder that is not a removable drive.
QString WrittenToFolderMessage(const QString& folder);
QString EjectButtonText();
QString EjectedMessage();
