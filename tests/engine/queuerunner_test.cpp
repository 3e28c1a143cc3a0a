// The queue runner on generated sources: items side by side within the parallelism, at most
// the allowed extraction-heavy ones at once, a stopped waiting item never runs.
#include "engine/base/toolpaths.h"
#include "engine/queue/queuerunner.h"
#include "generatedsources.h"
#include "tempfolder.h"
#include "waituntil.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Outputs and work folders live in separate temporary folders, so the search for leftover work
// folders cannot meet an output. The test framework builds a new fixture for each test, so no
// files carry over between them.
class QueueRunnerTest : public GeneratedSourcesTest {
protected:
    // The board's width is the one job setting offered, because it is what the tests use to make
    // an item extraction-heavy.
    QueueItem Item(const char* source, const QString& output, int modulesAcross = 8) {
        QueueItem item;
        item.job.sourcePath = Source(source);
        item.job.outputPath = out_.File(output);
        item.job.modulesAcross = modulesAcross;
        return item;
    }
    // CLIPVANE_BIN_DIR must be a macro for a string literal, since the slash is joined to it at
    // compile time.
    ToolPaths Tools() const {
        ToolPaths tools = ResolveToolPaths(QStringLiteral(CLIPVANE_BIN_DIR "/"), work_.Path());
        return tools;
    }
    TempFolder out_;
    TempFolder work_;
};

// The limits are observed from outside: the handler for ItemChanged follows each item into and out
// of Running and keeps the highest counts seen.
TEST_F(QueueRunnerTest, ItemsRunSideBySideWithinTheLimitsAndEachEndsDone) {
    // Boards of 8 x 4 and 32 x 4 modules (512 x 64: extraction-heavy).
    std::vector<QueueItem> items{Item("long.mp4", "a.qmb"), Item("long.mp4", "b.qmb", 32),
                                 Item("movie.mp4", "c.qmb"), Item("long.mp4", "d.qmb", 32),
                                 Item("movie.mp4", "e.qmb")};
    QueueRunner runner(Tools(), {work_.Path(), QStringLiteral("item")});
    bool checked = false;
    bool ran = false;
    QObject::connect(&runner, &QueueRunner::CheckDone, [&] { checked = true; });
    QObject::connect(&runner, &QueueRunner::RunDone, [&] { ran = true; });
    int running = 0;
    int heavyRunning = 0;
    int mostRunning = 0;
    int mostHeavy = 0;
    // The previous state of each item. A change reported while an item stays in Running must not
    // count it twice, so only a move into or out of that state alters the counters.
    std::vector<QueueState> last(items.size(), QueueState::Waiting);
    QObject::connect(&runner, &QueueRunner::ItemChanged, [&](int i) {
        const QueueState now = runner.Item(i).item.state;
        const bool heavy = runner.Item(i).item.job.modulesAcross == 32;
        if (now == QueueState::Running && last[i] != QueueState::Running) {
            ++running;
            // The flag adds 1 for a heavy item and 0 for a light one.
            heavyRunning += heavy;
        } else if (now != QueueState::Running && last[i] == QueueState::Running) {
            --running;
            heavyRunning -= heavy;
        }
        last[i] = now;
        mostRunning = std::max(mostRunning, running);
        mostHeavy = std::max(mostHeavy, heavyRunning);
    });
    runner.Check(items, 4);
    // Run is called only after CheckDone has arrived and every item's outcome is good.
    ASSERT_TRUE(WaitUntil([&] { return checked; }));
    for (int i = 0; i < runner.Count(); ++i) {
        ASSERT_TRUE(runner.Item(i).outcome.ok) << qPrintable(runner.Item(i).outcome.detail);
    }
    EXPECT_TRUE(IsExtractionHeavy(runner.Item(1)));
    EXPECT_FALSE(IsExtractionHeavy(runner.Item(0)));
    // Three items at once, one of them heavy. With two heavy items among the five, the second has
    // to wait for the first.
    runner.Run({3, 1});
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    // Only an upper bound, as timing decides how many really overlap. The heavy peak can be exact:
    // both heavy items must run, so it reaches 1, and the limit forbids 2.
    EXPECT_LE(mostRunning, 3);
    EXPECT_EQ(mostHeavy, 1);
    for (int i = 0; i < runner.Count(); ++i) {
        const QueueItem& item = runner.Item(i).item;
        EXPECT_EQ(item.state, QueueState::Done) << qPrintable(item.reason);
        EXPECT_EQ(item.sizeBytes, QFileInfo(item.job.outputPath).size());
        // A missing file has size 0 in QFileInfo and could equal a size that was never set, so the
        // size must also be above zero.
        EXPECT_GT(item.sizeBytes, 0);
    }
    // The "item" prefix given to the runner above is what this pattern searches for.
    EXPECT_EQ(QDir(work_.Path()).entryList({"item-*"}, QDir::Dirs), QStringList())
        << "each item's work folder goes when it ends";
}

TEST_F(QueueRunnerTest, AStoppedWaitingItemNeverRuns) {
    QueueRunner runner(Tools(), {work_.Path(), QStringLiteral("item")});
    bool checked = false;
    bool ran = false;
    QObject::connect(&runner, &QueueRunner::CheckDone, [&] { checked = true; });
    QObject::connect(&runner, &QueueRunner::RunDone, [&] { ran = true; });
    runner.Check({Item("movie.mp4", "a.qmb"), Item("movie.mp4", "b.qmb")}, 2);
    ASSERT_TRUE(WaitUntil([&] { return checked; }));
    // With room for one item, the second is still queued when StopItem follows at once, with no
    // wait in between.
    runner.Run({1, 1});
    runner.StopItem(1); // still waiting behind the first
    // RunDone must come even though one item was stopped and never started.
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_EQ(runner.Item(0).item.state, QueueState::Done);
    EXPECT_EQ(runner.Item(1).item.state, QueueState::Stopped);
    // The state alone would not show that no work was done; the absent output does.
    EXPECT_FALSE(QFileInfo::exists(out_.File("b.qmb")));
}

// Heavy items are the cores divided by four, rounded down but at least one: 15 gives 3, 2 gives 1.
// A core count of 0 still allows one item.
TEST(QueueParallelismRule, OnePerCoreAndOneHeavyItemPerFour) {
    const struct {
        int cores;
        int items;
        int heavy;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1}, {4, 4, 1}, {8, 8, 2}, {15, 15, 3}, {16, 16, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cores);
        const QueueParallelism p = AutoParallelism(c.cores);
        EXPECT_EQ(p.items, c.items);
        EXPECT_EQ(p.heavyItems, c.heavy);
    }
}

// The board tells before any probe; a frame sequence on a small board waits for the source's
// size.
TEST(QueueParallelismRule, AnItemsHeavinessBeforeAndAfterItsSourceIsProbed) {
    // An empty unprobed value means undecided, which is distinct from false. The big board is
    // heavy even with a 320 by 240 source, while for frames on a small board the source decides:
    // 1280 by 720 is light, 1920 by 1080 heavy.
    const struct {
        const char* name;
        BoardFormat format;
        int modulesAcross;
        int sourceWidth;
        int sourceHeight;
        std::optional<bool> unprobed;
        bool probed;
    } cases[] = {
        {"a big board", BoardFormat::Qmb2, 32, 320, 240, true, true},
        {"a small board's stream", BoardFormat::Qmb2, 8, 1920, 1080, false, false},
        {"a small board's frames from a small source", BoardFormat::Qma, 8, 1280, 720, std::nullopt,
         false},
        {"a small board's frames from a large source", BoardFormat::Qmd, 8, 1920, 1080,
         std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedItem item;
        item.item.job.format = c.format;
        item.item.job.modulesAcross = c.modulesAcross;
        item.item.job.modulesDown = 4;
        item.media.width = c.sourceWidth;
        item.media.height = c.sourceHeight;
        // This call receives the queue item without the media size, so it can answer only from the
        // board and the format.
        EXPECT_EQ(IsExtractionHeavyUnprobed(item.item), c.unprobed);
        EXPECT_EQ(IsExtractionHeavy(item), c.probed);
    }
}

} // namespace
