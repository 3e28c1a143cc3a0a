#pragma once

#include <QString>

// The operator's texts of the USB write commands, in the language in force. Each ends with a
// tab, as the string table's message texts do.

// "<path> " followed by text 108.
QString MissingFileMessage(const QString& path);
QString CannotCreateMessage(const QString& path, const QString& reason);
QString CannotReadMessage(const QString& path, const QString& reason);
QString CannotWriteMessage(const QString& path, const QString& reason);
QString ShortCopyMessage(const QString& path, qint64 copied, qint64 expected);
QString CannotMakeFolderMessage(const QString& path);
QString NameNotInCodePageMessage(const QString& path, const QString& codePageName);
QString NameNotForFatMessage(const QString& path);
QString BoardPathTooLongMessage(const QString& path);
