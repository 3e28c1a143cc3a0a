/*
 * Gives a test files in a folder of its own: Write and Read take names relative to it, and the
 * QTemporaryDir member removes the folder and its contents when the object is destroyed.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh temporary folder per test; Path() ends with '/'.
class TempFolder {
public:
    TempFolder() { EXPECT_TRUE(dir_.isValid()); }
    QString Path() const { return dir_.path() + u'/'; }
    QString File(const QString& name) const { return Path() + name; }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = File(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        f.write(bytes);
        return path;
    }
    QByteArray Read(const QString& name) const { return ReadFile(File(name)); }

    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        // A file that cannot be opened gives the same result as an empty one.
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return f.readAll();
    }

private:
    QTemporaryDir dir_;
};
