/*
 * Pins the edge cases of the path and file helpers: trailing separators, missing parents, hidden
 * files and targets that already exist. Tests that need real files work in a temporary folder of
 * their own, while the two that cut names out of paths work on strings alone.
 */
#include "engine/base/filehelpers.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

namespace {

TEST(MakeFolder, CreatesOnceDropsTheTrailingSeparatorAndNeedsTheParent) {
    TempFolder t;
    EXPECT_TRUE(MakeFolder(t.File("clip/")));
    EXPECT_TRUE(QFileInfo(t.File("clip")).isDir());
    // False also means that the folder was there already, so it does not tell a caller that the
    // folder is absent.
    EXPECT_FALSE(MakeFolder(t.File("clip/")));
    EXPECT_FALSE(MakeFolder(t.File("no/parent/")));
    EXPECT_FALSE(QFileInfo::exists(t.File("no")));
}

TEST(FileNameOfPath, TakesEverythingAfterTheLastSeparator) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/clips/a.qmb", "a.qmb"},
        {"/clips/", ""},
        {"a.qmb", "a.qmb"},
        {"/x.y/movie", "movie"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameOfPath(c.path), c.name) << c.path;
    }
}

// The search does not stop at a separator. A name without an extension is therefore cut inside a
// dotted folder name, and a path with no dot at all gives an empty string.
TEST(PathUpToLastDot, CutsAtTheLastDotAnywhere) {
    EXPECT_EQ(PathUpToLastDot("/m/clip.mp4"), "/m/clip");
    EXPECT_EQ(PathUpToLastDot("/m/a.gif.mp4"), "/m/a.gif");
    EXPECT_EQ(PathUpToLastDot("/clips.new/movie"), "/clips");
    EXPECT_EQ(PathUpToLastDot("/m/movie"), "");
}

TEST(PathExists, IsTrueOnlyForThePathItself) {
    TempFolder t;
    // Both names begin with a name that is asked for below, so a check that matched by prefix
    // would wrongly find them.
    t.Write("a.qmb2", "x");
    t.Write("a.bmp.old", "x");
    MakeFolder(t.File("empty/"));
    EXPECT_FALSE(PathExists(""));
    EXPECT_FALSE(PathExists(t.File("a.qmb"))); // only a.qmb2 exists
    EXPECT_FALSE(PathExists(t.File("a.bmp")));
    EXPECT_TRUE(PathExists(t.File("a.qmb2")));
    EXPECT_TRUE(PathExists(t.File("empty/")));
    EXPECT_TRUE(PathExists(t.File("empty")));
    EXPECT_FALSE(PathExists(t.File("a.qmb2/"))); // a file is not a folder
    EXPECT_FALSE(PathExists(t.File("missing/")));
}

TEST(DeleteFilesInFolder, DeletesFilesButNotSubFoldersAndNeedsTheFolder) {
    TempFolder t;
    EXPECT_FALSE(DeleteFilesInFolder(t.File("missing")));
    // Qt leaves dot files out of a listing unless asked for them, so a plain listing would miss
    // the third name.
    for (const char* name : {"img_0001.bmp", "img_0002.bmp", ".hidden"}) {
        t.Write(name, "x");
    }
    MakeFolder(t.File("sub/"));
    t.Write("sub/keep.bmp", "x");
    EXPECT_TRUE(DeleteFilesInFolder(t.Path().chopped(1))); // without the trailing separator
    // The Hidden flag is needed here as well, or a surviving .hidden would go unnoticed.
    EXPECT_EQ(QDir(t.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sub"});
    EXPECT_TRUE(QFile::exists(t.File("sub/keep.bmp")));
}

TEST(DeleteFileIfExists, ReportsWhetherItDeleted) {
    TempFolder t;
    EXPECT_FALSE(DeleteFileIfExists(t.File("missing.txt")));
    t.Write("clip.txt", "1\n");
    EXPECT_TRUE(DeleteFileIfExists(t.File("clip.txt")));
    EXPECT_FALSE(QFile::exists(t.File("clip.txt")));
}

TEST(RenamePath, RenamesFoldersAndReplacesFiles) {
    TempFolder t;
    MakeFolder(t.File("abc/"));
    // The source has a trailing separator and the target has none; both forms must name a folder.
    EXPECT_TRUE(RenamePath(t.File("abc/"), t.File("xyz")));
    EXPECT_TRUE(QFileInfo(t.File("xyz")).isDir());
    EXPECT_FALSE(QFileInfo::exists(t.File("abc")));

    t.Write("new.bin", "new");
    t.Write("stream.264", "old");
    // QFile::rename refuses an existing target, so replacing the old file takes more than that
    // call.
    EXPECT_TRUE(RenamePath(t.File("new.bin"), t.File("stream.264")));
    EXPECT_EQ(t.Read("stream.264"), "new");
    EXPECT_FALSE(RenamePath(t.File("gone"), t.File("other")));
}

} // namespace
