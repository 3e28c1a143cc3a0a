// The queue file: its JSON round trip, its refusals, and the items a cut-off run left.
#include "engine/queue/queuefile.h"
#include "tempfolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Sets only the source, the state and an output named after the source: "plain" gives
// "/out/plain.qmb". All other fields keep their defaults, so a test sets just those it is about.
// The source also serves as the item's label when a test checks order.
QueueItem Item(const char* source, QueueState state) {
    QueueItem item;
    item.job.sourcePath = QString::fromLatin1(source);
    item.job.outputPath = QStringLiteral("/out/%1.qmb").arg(QLatin1String(source));
    item.state = state;
    return item;
}

// Compares field by field so that a failure names the field that was lost. A field added to the
// queue item or its job needs its own line here, or the round trip test will not notice it going
// missing.
void ExpectSameItems(const std::vector<QueueItem>& a, const std::vector<QueueItem>& b) {
    // The loop indexes b by a's length, so unequal sizes must end the helper here. The fatal check
    // returns from this function only; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        const ConvertParams& x = a[i].job;
        const ConvertParams& y = b[i].job;
        EXPECT_EQ(x.sourcePath, y.sourcePath);
        EXPECT_EQ(x.outputPath, y.outputPath);
        EXPECT_EQ(x.modulesAcross, y.modulesAcross);
        EXPECT_EQ(x.modulesDown, y.modulesDown);
        EXPECT_EQ(x.moduleWidth, y.moduleWidth);
        EXPECT_EQ(x.moduleHeight, y.moduleHeight);
        EXPECT_EQ(x.fps, y.fps);
        EXPECT_EQ(x.format, y.format);
        EXPECT_EQ(x.filter, y.filter);
        EXPECT_EQ(a[i].wholePicture, b[i].wholePicture);
        // The crop counts only for an item that does not take the whole picture. For the others a
        // differing crop passes, as the flag itself has just been compared.
        if (!a[i].wholePicture) {
            EXPECT_EQ(x.crop, y.crop);
        }
        EXPECT_EQ(a[i].stillFormat, b[i].stillFormat);
        EXPECT_EQ(a[i].thumbnail, b[i].thumbnail);
        EXPECT_EQ(a[i].state, b[i].state);
        EXPECT_EQ(a[i].percent, b[i].percent);
        EXPECT_EQ(a[i].sizeBytes, b[i].sizeBytes);
        EXPECT_EQ(a[i].partialPath, b[i].partialPath);
        EXPECT_EQ(a[i].reason, b[i].reason);
    }
}

// Waiting, Running, Done, Failed and Stopped each appear once, and the optional fields are spread
// over the items whose state makes them plausible: progress on the running one, a size on the done
// one, a reason on the failed one.
TEST(QueueFile, EveryFieldAndStateSurvivesTheRoundTripThroughTheFile) {
    QueueFile queue;
    queue.items.push_back(Item("plain", QueueState::Waiting));
    QueueItem drawn = Item("drawn", QueueState::Running);
    drawn.partialPath = QStringLiteral("/out/.cv0000beef.tmp");
    drawn.job.modulesAcross = 3;
    drawn.job.modulesDown = 1;
    // Width and height differ, as do the module counts above, so a writer or reader that swapped a
    // pair would be caught.
    drawn.job.moduleWidth = 15;
    drawn.job.moduleHeight = 64;
    drawn.job.fps = 12;
    drawn.job.format = BoardFormat::Qmc1;
    drawn.wholePicture = false;
    // Four different numbers show up a change in their order. The crop is compared only because
    // wholePicture is false here.
    drawn.job.crop = {4, 6, 100, 50};
    drawn.percent = 41;
    queue.items.push_back(drawn);
    QueueItem still = Item("still", QueueState::Done);
    still.job.format = BoardFormat::Qib;
    still.job.filter = {true, 35};
    still.thumbnail = false;
    // Larger than 32 bits can hold (4294967295 at most), so a size narrowed on the way would come
    // back changed. It is still well below 2^53, up to which a JSON number kept as a double is
    // exact.
    still.sizeBytes = 123456789012;
    queue.items.push_back(still);
    QueueItem failed = Item("failed", QueueState::Failed);
    // The accented letter is outside ASCII and so tests the file's text encoding as well.
    failed.reason = QStringLiteral("ffmpeg wrote no H.264 stream (\u00e9crit)");
    failed.stillFormat = BoardFormat::Qib;
    queue.items.push_back(failed);
    queue.items.push_back(Item("stopped", QueueState::Stopped));

    TempFolder folder;
    const QString path = folder.File("queue.json");
    ASSERT_TRUE(WriteQueueFile(path, queue).ok);
    QueueFile read;
    const Outcome outcome = ReadQueueFile(path, read);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
    ExpectSameItems(read.items, queue.items);
    // Looks at the raw text, since a round trip alone would pass with any version the reader
    // accepts. The match includes the one space after the colon, so it also depends on the JSON
    // layout.
    EXPECT_TRUE(folder.Read("queue.json").contains("\"version\": 1"));
}

TEST(QueueFile, MalformedAndNewerFilesAreRefusedWithTheItemAndFieldNamed) {
    // Left without its closing brace so that a case can append one more field. Where that repeats
    // a key, as with "format", the case counts on the later value being the one read.
    const QByteArray item = R"({"source": "/a.mp4", "output": "/a.qmb", "format": "qmb",
        "modules": "8x4", "module-size": "16x16", "fps": 30, "state": "waiting")";
    // Each text is wrong in one respect, and says is a fragment looked for in the error detail, so
    // the rest of the wording may change. Items are numbered from 1 in messages: the modules case
    // puts a good item first and expects "item 2".
    const struct {
        const char* name;
        QByteArray json;
        const char* says;
    } cases[] = {
        {"empty", "", "not a queue file"},
        {"an array", "[]", "no JSON object"},
        {"no version", R"({"items": []})", "no version"},
        {"a version in words", R"({"version": "1", "items": []})", "no version"},
        {"newer", R"({"version": 2, "items": []})", "newer program (queue file version 2"},
        {"no items", R"({"version": 1})", "no items"},
        {"an item that is no object", R"({"version": 1, "items": [3]})", "item 1: not an object"},
        {"unknown format", "{\"version\": 1, \"items\": [" + item + ", \"format\": \"avi\"}]}",
         "item 1: format"},
        {"unknown state", "{\"version\": 1, \"items\": [" + item + ", \"state\": \"refused\"}]}",
         "item 1: state"},
        {"modules",
         "{\"version\": 1, \"items\": [" + item + "}, " + item + ", \"modules\": \"8\"}]}",
         "item 2: modules"},
        {"crop", "{\"version\": 1, \"items\": [" + item + ", \"crop\": [1, 2, 3]}]}",
         "item 1: crop"},
        {"still format that is a movie one",
         "{\"version\": 1, \"items\": [" + item + ", \"still-format\": \"qmd\"}]}",
         "item 1: still-format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueueFile queue;
        // An item is already there before parsing, so a refusal that cleared or extended the queue
        // would show in the count.
        queue.items.push_back(Item("kept", QueueState::Waiting));
        const Outcome outcome = ParseQueueFile(c.json, queue);
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.detail.contains(QLatin1String(c.says))) << qPrintable(outcome.detail);
        ASSERT_EQ(queue.items.size(), 1u) << "a refused file changes nothing";
    }
    // The same item whole reads.
    QueueFile queue;
    // Proves that the refusals above come from the altered field and not from the shared item
    // text.
    EXPECT_TRUE(ParseQueueFile("{\"version\": 1, \"items\": [" + item + "}]}", queue).ok);
}

// Finished items keep their places, here indexes 0 and 3. The places held by waiting and running
// items, 1, 2, 4 and 5, are filled again with r1 and r2 first and then w1 and w2, each group in
// its old order.
TEST(QueueFile, ItemsCutOffWhileRunningWaitAgainAheadOfTheOthers) {
    QueueFile queue;
    queue.items = {Item("done", QueueState::Done),  Item("w1", QueueState::Waiting),
                   Item("r1", QueueState::Running), Item("failed", QueueState::Failed),
                   Item("w2", QueueState::Waiting), Item("r2", QueueState::Running)};
    // This is r1, which moves from index 2 to index 1; its progress must be back at 0 there.
    queue.items[2].percent = 60;
    // The result is the number of items that were running.
    EXPECT_EQ(ResumeCutOffItems(queue), 2);
    QStringList order;
    for (const QueueItem& item : queue.items) {
        order << item.job.sourcePath + u':' + QLatin1String(QueueStateName(item.state));
    }
    EXPECT_EQ(order, (QStringList{"done:done", "r1:waiting", "r2:waiting", "failed:failed",
                                  "w1:waiting", "w2:waiting"}));
    EXPECT_EQ(queue.items[1].percent, 0);
}

// A cut-off run's temporary output goes with it, and nothing else does: only a file named like
// the writers' temporary files, in the output's own folder.
TEST(QueueFile, ACutOffItemsTemporaryOutputIsRemovedAndNothingElse) {
    TempFolder out;
    TempFolder elsewhere;
    // File names are joined straight onto Path(), which therefore has to end in a separator.
    const QString output = out.Path() + QStringLiteral("clip.qmb");
    struct Case {
        const char* name;
        QString partial;
        bool removed;
    };
    // The name must match exactly: "0123abcd" has eight digits and goes, "0123abc" has seven and
    // stays.
    const std::vector<Case> cases{
        {"the temporary file beside the output", out.Path() + ".cv0123abcd.tmp", true},
        {"another name beside the output", out.Path() + "clip.qma", false},
        {"a temporary name with too few digits", out.Path() + ".cv0123abc.tmp", false},
        {"a temporary name in another folder", elsewhere.Path() + ".cv0123abcd.tmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(c.partial);
        // The file has to exist first, or the check for its removal would pass without anything
        // being removed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
        file.close();
        QueueFile queue;
        queue.items = {Item("r", QueueState::Running), Item("w", QueueState::Waiting)};
        queue.items[0].job.outputPath = output;
        queue.items[0].partialPath = c.partial;
        // A waiting item's record is not a cut-off run's: its file stays.
        queue.items[1].job.outputPath = output;
        queue.items[1].partialPath = c.partial;
        ResumeCutOffItems(queue);
        EXPECT_EQ(!QFileInfo::exists(c.partial), c.removed);
        // The record is cleared in every case, even where the file itself is left alone.
        EXPECT_TRUE(queue.items[0].partialPath.isEmpty());
        // Clears up the files that were rightly kept; for one already removed this does nothing.
        QFile::remove(c.partial);
    }
}

} // namespace
