/*
 * Shows or runs the conversions listed in a queue file. RunQueueCommand checks the arguments and
 * makes the path absolute, then calls ShowQueue, which prints the file's items, or RunQueue, which
 * picks the waiting items and hands them to RunBatch. Both start with ReadQueueFile and give up
 * with its detail when that fails.
 */
#include "cli/batchrun.h"
#include "cli/commands.h"
#include "cli/convertoptions.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/jsonoutput.h"
#include "cli/optionparser.h"
#include "engine/queue/queuefile.h"

#include <QFileInfo>
#include <QJsonObject>

#include <cstdio>

namespace {

int ShowQueue(const QString& path, bool json) {
    QueueFile queue;
    if (const Outcome read = ReadQueueFile(path, queue); !read) {
        return Failed(read.detail);
    }
    for (const QueueItem& item : queue.items) {
        if (json) {
            QJsonObject o;
            o.insert(QStringLiteral("source"), item.job.sourcePath);
            o.insert(QStringLiteral("output"), item.job.outputPath);
            o.insert(QStringLiteral("format"), FormatKey(item.job.format));
            o.insert(QStringLiteral("state"), QLatin1String(QueueStateName(item.state)));
            o.insert(QStringLiteral("percent"), item.percent);
            o.insert(QStringLiteral("size-bytes"), double(item.sizeBytes));
            // The key is there for each item; an empty reason becomes null, so readers need not
            // test for a missing key.
            o.insert(QStringLiteral("reason"), item.reason.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(item.reason));
            PrintJsonLine(o);
            continue;
        }
        QString state = QLatin1String(QueueStateName(item.state));
        // A done item shows its size in units of 1024 bytes, 3072 giving "(3 KB)"; its reason, if
        // it has one, is left out of the text form.
        if (item.state == QueueState::Done) {
            state += QStringLiteral(" (%1 KB)").arg(item.sizeBytes / 1024);
        } else if (!item.reason.isEmpty()) {
            state += QStringLiteral(" (%1)").arg(item.reason);
        }
        std::printf("%s -> %s: %s\n", qPrintable(item.job.sourcePath),
                    qPrintable(item.job.outputPath), qPrintable(state));
    }
    std::fflush(stdout);
    return kExitOk;
}

// Runs the items that wait, those cut off by an earlier run first; the states go back to the
// file as the items start and end.
int RunQueue(const QString& path, const BatchOptions& given) {
    QueueFile queue;
    if (const Outcome read = ReadQueueFile(path, queue); !read) {
        return Failed(read.detail);
    }
    // Comes before the copy and the loop below, so both work on the item states that this call
    // leaves.
    ResumeCutOffItems(queue);
    BatchOptions options = given;
    options.queueFile = path;
    options.fileItems = queue.items;
    std::vector<QueueItem> waiting;
    for (std::size_t i = 0; i < queue.items.size(); ++i) {
        if (queue.items[i].state == QueueState::Waiting) {
            waiting.push_back(queue.items[i]);
            // Maps a place in the waiting list back to the place in the whole file: with item 0
            // done and items 1 and 2 waiting, the list holds two items and fileIndex is {1, 2}.
            // The two must grow together.
            options.fileIndex.push_back(i);
        }
    }
    // An empty selection counts as success and does not reach RunBatch.
    if (waiting.empty()) {
        std::printf("no item waits in %s\n", qPrintable(path));
        return kExitOk;
    }
    return RunBatch(std::move(waiting), std::move(options));
}

} // namespace

int RunQueueCommand(const QStringList& args) {
    static constexpr CliOption kOptions[] = {
        {"jobs", "N|auto"},
        {"json", nullptr},
        {"skip-bad", nullptr},
    };
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    const CliArguments& given = parse.arguments;
    const QStringList& positional = given.Positional();
    if (positional.size() != 2 ||
        (positional[0] != QLatin1String("run") && positional[0] != QLatin1String("show"))) {
        return UsageError(QStringLiteral("queue takes run FILE or show FILE"));
    }
    const QString path = QFileInfo(positional[1]).absoluteFilePath();
    if (positional[0] == QLatin1String("show")) {
        // These two steer a run, so show refuses them rather than ignoring them.
        if (given.IsSet("jobs") || given.IsSet("skip-bad")) {
            return UsageError(QStringLiteral("queue show takes only --json"));
        }
        return ShowQueue(path, given.IsSet("json"));
    }
    BatchOptions options;
    // Without --jobs the default of BatchOptions stays.
    if (given.IsSet("jobs")) {
        QString error;
        const std::optional<int> jobs = ParseJobs(given.Value("jobs"), error);
        if (!jobs) {
            return UsageError(error);
        }
        options.jobs = *jobs;
    }
    options.json = given.IsSet("json");
    options.skipBad = given.IsSet("skip-bad");
    return RunQueue(path, options);
}
