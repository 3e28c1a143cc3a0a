/*
 * Checks that the folder scan returns only files with a playback extension, sorted by name, and
 * that the name test reads that extension whatever its case. Real files in a temporary folder
 * serve as input.
 */
#include "usb/core/folderscan.h"

#include "tempfolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(UsbScanFolder, ListsMoviePlaybackFilesInAnyCaseAndSkipsTheRest) {
    TempFolder t;
    // The last extension decides: i.qmb.QMD is listed, g.qmb.bak is not. The name .e.qmb is left
    // out despite its matching extension.
    for (const char* name : {"b.qmd", "a.QMB", "c.qia", "d.txt", ".e.qmb", "f.Qma", "noext",
                             "g.qmb.bak", "h.qmbx", "qmb", "i.qmb.QMD"}) {
        t.Write(name, "x");
    }
    ASSERT_TRUE(QDir(t.Path()).mkdir("folder.qmb"));
    EXPECT_EQ(ScanFolder(t.Path()), QStringList({"a.QMB", "b.qmd", "f.Qma", "i.qmb.QMD"}));
}

TEST(UsbScanFolder, IsEmptyForAnEmptyPathOrAFolderThatCannotBeListed) {
    TempFolder t;
    t.Write("a.qmb", "x");
    EXPECT_TRUE(ScanFolder(QString()).isEmpty());
    EXPECT_TRUE(ScanFolder(t.File("missing/")).isEmpty());
    EXPECT_TRUE(ScanFolder(t.File("a.qmb")).isEmpty());
}

TEST(UsbMoviePlaybackName, TakesTheExtensionFromTheLastDot) {
    EXPECT_TRUE(IsMoviePlaybackName("x.y.QmD"));
    EXPECT_TRUE(IsMoviePlaybackName(".qma"));
    EXPECT_FALSE(IsMoviePlaybackName("x.qmb.y"));
    EXPECT_FALSE(IsMoviePlaybackName("x.qib"));
}

} // namespace
