/*
 * Checks how the list of recent source paths grows and how it is kept. WithRecentSource is tried
 * as a plain step from one list to the next, then a list makes the round trip through
 * StoreRecentSources and ReadRecentSources on an INI file in a temporary folder.
 */
#include "texts/recentsources.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The newest first, a path once, at most eight.
TEST(RecentSources, NewestFirstEachPathOnceAtMostEight) {
    const struct {
        const char* name;
        QStringList before;
        QString added;
        QStringList after;
    } cases[] = {
        {"first of all", {}, "/a.mp4", {"/a.mp4"}},
        {"a new one goes first", {"/a.mp4", "/b.mp4"}, "/c.mp4", {"/c.mp4", "/a.mp4", "/b.mp4"}},
        {"a known one moves up",
         {"/a.mp4", "/b.mp4", "/c.mp4"},
         "/c.mp4",
         {"/c.mp4", "/a.mp4", "/b.mp4"}},
        {"the oldest goes",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         "/9",
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithRecentSource(c.before, c.added), c.after);
    }
}

TEST(RecentSources, StoredListComesBackWithoutEmptiesAndCut) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("s.ini"), QSettings::IniFormat);
    // Ten entries go in: without the empty one nine are left, and the limit of eight drops "/8" at
    // the end.
    StoreRecentSources(store, {"/a b.mp4", "", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"});
    EXPECT_EQ(ReadRecentSources(store),
              (QStringList{"/a b.mp4", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
}

} // namespace
