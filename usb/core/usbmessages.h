#pragma once

#include "usb/core/usbwritewatch.h"

#include <QString>

// The operator's texts of the USB write commands, in the language in force. Each ends with a
// tab, as the string table's message texts do.

// "<path> " followed by text 108.
QString MissingFileMessage(const QString& path);
QString CannotCreateMessage(const QString& path, const QString& reason);
QString CannotReadMessage(const QString& path, const QString& reason);
QString CannotWriteMessage(const QString& path, const QString& reason);
QString ShortCopyMessage(const QString& path, qint64 copied, qint64 expected);
QString CannotMakeFolderMessage(const QString& path, const QString& reason);
QString CannotRenameMessage(const QString& path, const QString& reason);
QString CannotSyncMessage(const QString& path, const QString& reason);
QString CannotMoveMessage(const QString& from, const QString& to, const QString& reason);
QString CannotRemoveMessage(const QString& path, const QString& reason);
// Where an earlier file of the drive is while a write is not settled.
QString EarlierFileAsideMessage(const QString& path, const QString& asidePath);
// That the next write to the drive at `root`, or a repair, restores its earlier state.
QString NextRunRestoresMessage(const QString& root);
// That the next write or a repair finishes the write, whose new files are all in place.
QString NextRunFinishesMessage(const QString& root);
// That the next write or a repair removes what a finished write could not.
QString NextRunRemovesMessage(const QString& root);
QString RepairFinishedMessage();
QString RepairTakenBackMessage();
QString RepairRemovedMessage(int count);
QString NothingToRepairMessage();
// The conversion to the board's code page cannot run at all (its module cannot be loaded).
QString CodePageUnavailableMessage(const QString& codePageName, const QString& reason);
// The progress line of a write: the stage, the file and its number, the bytes (texts 170-172).
QString UsbProgressText(const UsbWriteProgress& progress);
QString CopyDiffersMessage(const QString& path);
QString NoDriveFolderMessage(const QString& root);
QString NotARegularFileMessage(const QString& path);
QString SameNameTwiceMessage(const QString& first, const QString& second);
QString OverwritesItselfMessage(const QString& path);
QString NotEnoughSpaceMessage(const QString& root, qint64 needed, qint64 available);
QString ReservedNameMessage(const QString& path);
// Follows text 109: files already in the folder are not part of the total.
QString NandLimitNote();
// "<n> older files in <folder> are not in the scenario".
QString OlderFilesMessage(int count, const QString& folderName);
QString StickCanBeRemovedMessage();
QString EjectButtonText();
QString EjectedMessage();
QString CannotEjectMessage(const QString& reason);
// The reason given when no file system of the disk service is mounted at the folder.
QString NotMountedByDiskServiceMessage(const QString& mountPoint);
QString NameNotInCodePageMessage(const QString& path, const QString& codePageName);
QString NameNotForFatMessage(const QString& path);
QString BoardPathTooLongMessage(const QString& path);
