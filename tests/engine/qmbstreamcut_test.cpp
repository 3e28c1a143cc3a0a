/*
 * Runs DropLeadingSegment on real files in temporary folders and checks both its answer and the
 * bytes left on disk. The stream is expected to lose everything before the second occurrence of
 * its own first eight bytes; where none is found, or there is no file, the function returns false
 * and creates or changes nothing. The later tests cover the folder in which the work copy is made
 * and a folder that cannot be written.
 */
#include "engine/writers/qmbstreamcut.h"

#include "qmbreadonlyfolder.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Eight bytes long, the length of the searched pattern. Its leading zeros matter to the cases that
// break a partial match.
const QByteArray kHeader = QByteArray::fromHex("0000000167420029");

TEST(DropLeadingSegment, CutsAtTheSecondOccurrenceOfTheFirstEightBytes) {
    const struct {
        const char* name;
        QByteArray stream;
        bool cut;
        QByteArray result;
    } cases[] = {
        {"repeat", kHeader + "AAAA" + kHeader + "BBBB" + kHeader + "CC", true,
         kHeader + "BBBB" + kHeader + "CC"},
        {"repeat at the very end", kHeader + "AAAA" + kHeader, true, kHeader},
        {"no repeat", kHeader + "AAAA" + kHeader.left(7) + "B", false, {}},
        {"exactly eight bytes", kHeader, false, {}},
        {"shorter than eight", kHeader.left(5), false, {}},
        {"empty", {}, false, {}},
        // A byte that breaks a partial match is not compared with the first byte again, so
        // 00 00 00 00 01 ... (one zero too many before the repeat) is not found.
        {"repeat behind an extra zero",
         kHeader + "A" + QByteArray(1, '\0') + kHeader + "B",
         false,
         {}},
        {"repeat behind a broken match",
         kHeader + QByteArray::fromHex("000000") + "x" + kHeader + "B", true, kHeader + "B"},
    };
    for (const auto& c : cases) {
        TempFolder t;
        const QString path = t.Write("clip.264", c.stream);
        EXPECT_EQ(DropLeadingSegment(path), c.cut) << c.name;
        // An uncut stream must be byte for byte what was written, so a false return is checked
        // against the input.
        EXPECT_EQ(t.Read("clip.264").toHex(), (c.cut ? c.result : c.stream).toHex()) << c.name;
        // Nothing but the stream is left in the folder.
        EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files), QStringList{"clip.264"}) << c.name;
    }
}

TEST(DropLeadingSegment, MissingStreamIsNotCut) {
    TempFolder t;
    EXPECT_FALSE(DropLeadingSegment(t.File("missing.264")));
    EXPECT_TRUE(QDir(t.Path()).entryList(QDir::Files).isEmpty());
}

TEST(DropLeadingSegment, WritesItsCopyInTheStreamsFolderNotTheCurrentOne) {
    TempFolder streamFolder;
    TempFolder current;
    const QString path = streamFolder.Write("clip.264", kHeader + "AAAA" + kHeader + "BB");
    // A work copy written under this name in the current folder would overwrite the text.
    current.Write("abc.bin", "a user's file");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.Path()));
    const bool cut = DropLeadingSegment(path);
    // The old folder is current again before the expectations run and before the temporary folders
    // are destroyed.
    QDir::setCurrent(before);
    EXPECT_TRUE(cut);
    EXPECT_EQ(streamFolder.Read("clip.264"), kHeader + "BB");
    EXPECT_EQ(current.Read("abc.bin"), "a user's file");
}

TEST(DropLeadingSegment, ReadOnlyFolderLeavesTheStreamWhole) {
    TempFolder t;
    const QByteArray stream = kHeader + "AAAA" + kHeader + "BB";
    const QString path = t.Write("clip.264", stream);
    {
        ReadOnlyFolder readOnly(t.Path());
        if (!readOnly.Enforced()) {
            GTEST_SKIP() << "cannot make a read-only folder here";
        }
        EXPECT_FALSE(DropLeadingSegment(path));
    }
    EXPECT_EQ(t.Read("clip.264"), stream);
}

} // namespace
