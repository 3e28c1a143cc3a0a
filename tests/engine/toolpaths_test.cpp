/*
 * Checks which paths ResolveToolPaths picks for the tools, the work folders and the log, given a
 * program folder and a data folder. The tests lay out real temporary folders first, because the
 * answer depends on what is on disk at the moment of the call. PrepareWorkFolders then has to
 * create the folders that the resolved paths name.
 */
#include "engine/base/toolpaths.h"

#include "engine/base/filehelpers.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ToolPaths, WritableProgramFolderHoldsTheWorkFolders) {
    TempFolder program;
    TempFolder data;
    // Resolved before the folder is made, so p shows the fallback and q, resolved after
    // MakeFolder, the normal case. Swapping these lines would lose the fallback check.
    const ToolPaths p = ResolveToolPaths(program.Path() + "with space", data.Path());
    MakeFolder(program.File("with space"));
    const ToolPaths q = ResolveToolPaths(program.File("with space"), data.Path());
    const QString root = program.File("with space/");
    EXPECT_EQ(q.programFolder, root);
    EXPECT_EQ(q.nalspanPath, root + "nalspan");
    EXPECT_EQ(q.qzipPath, root + "qzip");
    EXPECT_EQ(q.clipFolder, root + "clip/");
    EXPECT_EQ(q.clipTempFolder, root + "clip/temp/");
    EXPECT_EQ(q.logPath, root + "log.txt");
    // A program folder that does not exist (so is not writable) falls back to the data folder.
    EXPECT_EQ(p.clipFolder, data.Path() + "clip/");
    EXPECT_EQ(p.logPath, data.Path() + "log.txt");
}

TEST(ToolPaths, MediaToolsComeFromTheProgramFolderFirst) {
    TempFolder program;
    TempFolder data;
    const QString local = program.Write("ffmpeg", "#!/bin/sh\n");
    QFile::setPermissions(local, QFile::permissions(local) | QFile::ExeOwner);
    const ToolPaths p = ResolveToolPaths(program.Path(), data.Path());
    EXPECT_EQ(p.ffmpegPath, local);
    EXPECT_NE(p.ffprobePath, program.File("ffprobe")); // not there: taken from PATH
    EXPECT_TRUE(p.ffprobePath.endsWith("ffprobe"));
}

TEST(ToolPaths, PrepareMakesClipAndTempEvenBelowAMissingDataFolder) {
    TempFolder data;
    // The missing program folder forces the data folder, which itself lacks both a and b and is
    // given without a closing slash.
    const ToolPaths p = ResolveToolPaths("/nonexistent-program-folder", data.File("a/b"));
    EXPECT_TRUE(PrepareWorkFolders(p));
    EXPECT_TRUE(PathExists(data.File("a/b/clip/temp/")));
    EXPECT_TRUE(PrepareWorkFolders(p)); // again: already there
}

TEST(ToolPaths, InstalledLayoutKeepsWorkFilesInTheDataFolderEvenWhenWritable) {
    // root may write /usr/bin; the share folder beside bin/ marks the program as installed.
    TempFolder prefix;
    TempFolder data;
    MakeFolder(prefix.File("bin"));
    QDir().mkpath(prefix.File("share/clipvane"));
    const ToolPaths p = ResolveToolPaths(prefix.File("bin"), data.Path());
    EXPECT_TRUE(IsInstalledLayout(prefix.File("bin")));
    // Only the work files move to the data folder; both helper programs are still expected beside
    // the program in bin/.
    EXPECT_EQ(p.nalspanPath, prefix.File("bin/nalspan"));
    EXPECT_EQ(p.qzipPath, prefix.File("bin/qzip"));
    EXPECT_EQ(p.clipFolder, data.Path() + "clip/");
    EXPECT_EQ(p.clipTempFolder, data.Path() + "clip/temp/");
    EXPECT_EQ(p.logPath, data.Path() + "log.txt");
}

} // namespace
