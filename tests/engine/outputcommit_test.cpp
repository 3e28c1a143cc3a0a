// The board file and its thumbnail committed as one pair: the earlier pair stays when the board
// file fails, the earlier thumbnail goes when the new one fails, and two jobs writing one output
// leave one job's pair.
#include "engine/base/atomicfile.h"
#include "engine/writers/outputcommit.h"

#include "filesizelimit.h"
#include "tempfolder.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A BMP header of a thumbnail (24-bit, 96 x 64), followed by `fill`.
QByteArray Thumbnail(const QByteArray& fill) {
    // Two letters and 12 zero bytes make up the 14-byte file header. The 16 bytes of `info` hold
    // the header size 40, the width 96, the height 64, one plane and 24 bits, low byte first; 24
    // more zero bytes complete the 40. `fill` therefore starts at byte 54.
    QByteArray bmp("BM");
    bmp += QByteArray(12, '\0');
    const char info[] = {40, 0, 0, 0, 96, 0, 0, 0, 64, 0, 0, 0, 1, 0, 24, 0};
    bmp += QByteArray(info, sizeof info);
    bmp += QByteArray(24, '\0');
    return bmp + fill;
}

ThumbnailPlan Replacing(const QString& path, const QByteArray& bytes) {
    ThumbnailPlan plan;
    plan.path = path;
    plan.bytes = bytes;
    plan.replaces = true;
    return plan;
}

// Runs the whole sequence a writer goes through: open, write, commit, each step only if the one
// before succeeded. The thumbnail is handled inside Commit, so a failed write leaves it untouched.
bool Save(OutputCommit& commit, const QString& path, const QByteArray& bytes,
          QString* error = nullptr) {
    AtomicFile out(path);
    const bool ok = out.Open() && out.Write(bytes) && commit.Commit(out);
    if (error) {
        *error = out.ErrorString();
    }
    return ok;
}

QStringList Entries(const TempFolder& folder) {
    // Hidden files are listed too, because the temporary names begin with a dot and a leftover one
    // has to show up in the comparison.
    return QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

TEST(OutputCommit, ABoardFileThatCannotBeWrittenLeavesTheEarlierPairByteForByte) {
    TempFolder folder;
    const QByteArray earlierThumbnail = Thumbnail("earlier");
    folder.Write("a.qmb", "the earlier board file");
    folder.Write("a.bmp", earlierThumbnail);
    OutputCommit commit(Replacing(folder.File("a.bmp"), Thumbnail("new")));
    QString error;
    {
        // The limit lies between the two sizes: the new thumbnail of 57 bytes would fit, the board
        // file of 100000 bytes does not. It is lifted at the end of the block, before the folder
        // is examined.
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(Save(commit, folder.File("a.qmb"), QByteArray(100000, 'n'), &error));
    }
    EXPECT_EQ(error, QStringLiteral("cannot write %1: File too large").arg(folder.File("a.qmb")));
    EXPECT_FALSE(commit.Committed());
    EXPECT_EQ(folder.Read("a.qmb"), "the earlier board file");
    EXPECT_EQ(folder.Read("a.bmp"), earlierThumbnail);
    EXPECT_EQ(Entries(folder), QStringList({"a.bmp", "a.qmb"}));
}

TEST(OutputCommit, AThumbnailThatCannotBeWrittenTakesTheEarlierOneAway) {
    TempFolder folder;
    folder.Write("a.qmb", "the earlier board file");
    folder.Write("a.bmp", Thumbnail("earlier"));
    OutputCommit commit(Replacing(folder.File("a.bmp"), Thumbnail(QByteArray(100000, 't'))));
    {
        const FileSizeLimit limit(4096);
        // Here the sizes are the other way round: the board file is small and the thumbnail
        // exceeds the limit. The save still counts as a success, since a missing thumbnail does
        // not undo the board file.
        EXPECT_TRUE(Save(commit, folder.File("a.qmb"), "the new board file"));
    }
    EXPECT_TRUE(commit.Committed());
    EXPECT_FALSE(commit.ThumbnailWritten());
    EXPECT_EQ(commit.ThumbnailMissing(),
              QStringLiteral("cannot write %1: File too large").arg(folder.File("a.bmp")));
    EXPECT_EQ(folder.Read("a.qmb"), "the new board file");
    // The earlier thumbnail shows the old board file, so keeping it beside the new one would make
    // a false pair.
    EXPECT_EQ(Entries(folder), QStringList{"a.qmb"});
}

// An earlier picture is deleted only if the plan replaces it and it has the header of a thumbnail.
// The operator's picture also begins with "BM" but lacks the rest of that header, so it stays.
TEST(OutputCommit, WithoutANewThumbnailOnlyAnEarlierThumbnailGoes) {
    const struct {
        const char* what;
        QByteArray earlier;
        bool replaces;
        bool kept;
    } cases[] = {
        {"earlier thumbnail, frame unreadable", Thumbnail("earlier"), true, false},
        {"operator's picture, frame unreadable", "BM the operator's own", true, true},
        {"earlier thumbnail, none asked for", Thumbnail("earlier"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("a.bmp", c.earlier);
        ThumbnailPlan plan;
        plan.path = folder.File("a.bmp");
        // The plan carries no bytes, only the reason why there are none, so the commit has nothing
        // to write in the old picture's place.
        plan.missing = QStringLiteral("cannot read the preview frame");
        plan.replaces = c.replaces;
        OutputCommit commit(plan);
        ASSERT_TRUE(Save(commit, folder.File("a.qmb"), "board"));
        EXPECT_FALSE(commit.ThumbnailWritten());
        EXPECT_EQ(QFileInfo::exists(folder.File("a.bmp")), c.kept);
        if (c.kept) {
            EXPECT_EQ(folder.Read("a.bmp"), c.earlier);
        }
    }
}

// Job A is held right after its board file's rename; job B then commits to the same output.
// B waits for A's pair to be complete and then puts its own pair in place.
TEST(OutputCommit, TwoJobsWritingOneOutputLeaveOneJobsPair) {
    TempFolder folder;
    const QString board = folder.File("a.qmb");
    const QString thumbnail = folder.File("a.bmp");
    std::atomic<bool> aHeld{false};
    std::atomic<bool> release{false};
    OutputCommit a(Replacing(thumbnail, Thumbnail("A")));
    // The hook blocks job A inside its commit, with the new board file in place and its thumbnail
    // still to come, which is the moment a second job could mix the pairs.
    a.SetCommittedHook([&] {
        aHeld = true;
        while (!release) {
            std::this_thread::yield();
        }
    });
    OutputCommit b(Replacing(thumbnail, Thumbnail("B")));
    std::atomic<bool> bDone{false};
    std::thread jobA([&] { EXPECT_TRUE(Save(a, board, "board A")); });
    // B may start only after A is held, otherwise B could commit first and the expected final
    // order would be reversed.
    while (!aHeld) {
        std::this_thread::yield();
    }
    // B's thumbnail is written under a temporary name before B asks for the lock.
    const auto bTemporaryFiles = [&] {
        return QDir(folder.Path()).entryList({".cv*.tmp"}, QDir::Files | QDir::Hidden).size();
    };
    std::thread jobB([&] {
        EXPECT_TRUE(Save(b, board, "board B"));
        bDone = true;
    });
    // Waits until the temporary files show that B is under way. The check of bDone ends the loop
    // if B got through without waiting for A, so the test goes on to its comparisons instead of
    // hanging.
    while (!bDone && bTemporaryFiles() < 2) {
        std::this_thread::yield();
    }
    release = true;
    jobA.join();
    jobB.join();
    const QByteArray boardBytes = folder.Read("a.qmb");
    const QByteArray thumbnailBytes = folder.Read("a.bmp");
    EXPECT_EQ(boardBytes, "board B");
    // Both contents end in the letter of their job, so comparing the last bytes tells whether the
    // board file and the thumbnail come from the same one.
    EXPECT_EQ(thumbnailBytes.right(1), boardBytes.right(1)) << "a mixed pair";
    EXPECT_EQ(Entries(folder), QStringList({"a.bmp", "a.qmb"}));
}

} // namespace
