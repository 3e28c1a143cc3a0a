#pragma once

#include <QStringList>

class QSettings;

// The sources loaded last, newest first, kept in "Recent"/"sources" of the settings store.
constexpr int kRecentSourcesKept = 8;

// `recent` with `path` put first: an earlier entry of the same path moves up, and only the
// newest kRecentSourcesKept entries stay.
QStringList WithRecentSource(const QStringList& recent, const QString& path);

QStringList ReadRecentSources(QSettings& store);
void StoreRecentSources(QSettings& store, const QStringList& recent);
