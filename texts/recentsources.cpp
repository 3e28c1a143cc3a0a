/*
 * Maintains the list of recently loaded sources: one function builds the new list without touching
 * the store, the other two read and write it.
 */
#include "texts/recentsources.h"

#include <QSettings>

namespace {

const QString kRecentKey = QStringLiteral("Recent/sources");

} // namespace

QStringList WithRecentSource(const QStringList& recent, const QString& path) {
    QStringList list{path};
    for (const QString& entry : recent) {
        if (entry != path && !entry.isEmpty() && list.size() < kRecentSourcesKept) {
            list << entry;
        }
    }
    return list;
}

QStringList ReadRecentSources(QSettings& store) {
    QStringList list = store.value(kRecentKey).toStringList();
    // Empty entries go before the cut, so they take none of the eight places.
    list.removeAll(QString());
    return list.mid(0, kRecentSourcesKept);
}

void StoreRecentSources(QSettings& store, const QStringList& recent) {
    store.setValue(kRecentKey, recent);
}
