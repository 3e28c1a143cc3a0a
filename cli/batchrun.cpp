/*
 * Checks a list of conversion items and then runs those that passed, waiting in a local event loop
 * during each of the two phases. A QueueRunner does the work and reports by signals; the handlers
 * here count the results, print each item and copy its state to the queue file when the batch came
 * from one. The check ends before the run begins, so a refusal can end the batch while nothing has
 * been converted. A stop signal reaches the runner through a callback, and it is looked at again
 * after each loop to choose the message and the exit code.
 */
#include "cli/batchrun.h"

#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/interruption.h"
#include "cli/jsonoutput.h"
#include "engine/base/toolpaths.h"
#include "engine/job/conversionjob.h"
#include "engine/queue/queuefile.h"
#include "engine/queue/queuerunner.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <map>

namespace {

// The prefix of the console's work folders, so that a later run sweeps those of a killed one.
const QString kRunFolderPrefix = QStringLiteral("clipvane-cli");

// The object has the same keys for any state: without a reason, "reason" is null instead of being
// left out. The size goes in as a double, which is exact for whole numbers up to 2^53.
QJsonObject ItemJson(const QueueItem& item) {
    QJsonObject o;
    o.insert(QStringLiteral("source"), item.job.sourcePath);
    o.insert(QStringLiteral("output"), item.job.outputPath);
    o.insert(QStringLiteral("state"), QLatin1String(QueueStateName(item.state)));
    o.insert(QStringLiteral("size-bytes"), double(item.sizeBytes));
    o.insert(QStringLiteral("reason"),
             item.reason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(item.reason));
    return o;
}

// In text form only finished items go to standard output; refused, failed and stopped ones are
// warnings, so a script reading the output sees just the conversions made.
void ReportItem(const QueueItem& item, bool json) {
    if (json) {
        PrintJsonLine(ItemJson(item));
        std::fflush(stdout); // each line as its item ends
        return;
    }
    switch (item.state) {
    case QueueState::Done:
        std::printf("%s\n",
                    qPrintable(ConversionStatusLine(item.job.outputPath, item.sizeBytes / 1024)));
        std::fflush(stdout);
        break;
    case QueueState::Refused:
        Warn(QStringLiteral("refused %1: %2").arg(item.job.sourcePath, item.reason));
        break;
    default:
        Warn(QStringLiteral("%1 %2: %3")
                 .arg(QLatin1String(QueueStateName(item.state)), item.job.sourcePath, item.reason));
        break;
    }
}

// Writes the items' states back to the queue file they came from.
class QueueWriteBack {
public:
    // Keeps a reference, so the options must outlive this object. Update edits their `fileItems`
    // in place, and each write therefore carries the states stored by earlier ones.
    explicit QueueWriteBack(BatchOptions& options) : options_(options) {}

    // `index` counts the batch's items, not the file's. With `fileIndex` {0, 2, 5}, index 1
    // changes `fileItems[2]`, and the items outside the batch are written back as they were.
    void Update(int index, const QueueItem& item) {
        if (options_.queueFile.isEmpty()) {
            return;
        }
        QueueItem& kept = options_.fileItems[options_.fileIndex[index]];
        if (item.state == QueueState::Refused) {
            return; // a kept queue holds no refusals: the item waits as it did
        }
        kept.state = item.state;
        // Progress is not kept part way: an item stored as running, failed or stopped has 0
        // percent.
        kept.percent = item.state == QueueState::Done ? 100 : 0;
        kept.sizeBytes = item.sizeBytes;
        kept.reason = item.reason;
        QueueFile file;
        file.items = options_.fileItems;
        // The whole file is written anew at each update. A failed write only warns; the batch goes
        // on and its exit code does not change.
        if (const Outcome written = WriteQueueFile(options_.queueFile, file); !written) {
            Warn(written.detail);
        }
    }

private:
    BatchOptions& options_;
};

// Ends the batch with `message` on standard error; with --json the summary stays the last
// object on standard output.
int End(const QString& message, int exitCode, bool json) {
    if (json) {
        Warn(message);
        return exitCode;
    }
    return Failed(message, exitCode);
}

} // namespace

int RunBatch(std::vector<QueueItem> items, BatchOptions options) {
    Interruption interruption;
    SweepAbandonedWorkFolders(QDir::tempPath(), kRunFolderPrefix);
    const int cores = QThread::idealThreadCount();
    QueueRunner runner(ResolveToolPathsForThisProgram(), {QDir::tempPath(), kRunFolderPrefix});
    QueueWriteBack writeBack(options);
    QEventLoop loop;
    // Queued: a phase with nothing to do ends before its loop runs.
    QObject::connect(&runner, &QueueRunner::CheckDone, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QObject::connect(&runner, &QueueRunner::RunDone, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    // Declared after the runner, so it is destroyed first and the callback cannot reach a runner
    // that is gone.
    StopCallback onSignal(interruption.Stop(), [&runner] { runner.StopAll(); });

    // Taken before the items are moved into the runner. It includes refused items, so the totals
    // in the messages refer to everything that was asked for.
    const std::size_t count = items.size();
    runner.Check(std::move(items), cores);
    loop.exec();
    if (interruption.Signal() != 0) {
        return End(QStringLiteral("stopped by %1 before any item ran")
                       .arg(QLatin1String(interruption.SignalName())),
                   interruption.ExitCode(), options.json);
    }
    // Refusals are reported here, after the whole check, and so in the order of the list however
    // the parallel checks finished.
    int refused = 0;
    for (int i = 0; i < runner.Count(); ++i) {
        if (!runner.Item(i).outcome) {
            ++refused;
            ReportItem(runner.Item(i).item, options.json);
        }
    }
    int done = 0;
    int failed = 0;
    int stopped = 0;
    // Holds the counters by reference, so one lambda serves both the early end, where done, failed
    // and stopped are still 0, and the end of the run.
    const auto summary = [&] {
        if (options.json) {
            QJsonObject o;
            o.insert(QStringLiteral("summary"), true);
            o.insert(QStringLiteral("items"), double(count));
            o.insert(QStringLiteral("done"), done);
            o.insert(QStringLiteral("failed"), failed);
            o.insert(QStringLiteral("refused"), refused);
            o.insert(QStringLiteral("stopped"), stopped);
            PrintJsonLine(o);
        } else {
            std::printf("%d of %zu done, %d failed, %d refused, %d stopped\n", done, count, failed,
                        refused, stopped);
        }
        std::fflush(stdout);
    };
    // With 1 of 10 items refused and no --skip-bad this prints "0 of 10 done, 0 failed, 1 refused,
    // 0 stopped" and returns kExitFailed.
    if (refused > 0 && !options.skipBad) {
        summary();
        return End(QStringLiteral("%1 of %2 items refused; nothing was converted (--skip-bad "
                                  "converts the others)")
                       .arg(refused)
                       .arg(count),
                   kExitFailed, options.json);
    }

    // An item is written back as it starts and once its writer has opened its temporary
    // output, which a later run removes when this one is cut off.
    std::map<int, QString> partials;
    QObject::connect(&runner, &QueueRunner::ItemChanged, [&](int index) {
        const QueueItem& item = runner.Item(index).item;
        if (item.state != QueueState::Running) {
            return;
        }
        if (item.percent == 0 || partials[index] != item.partialPath) {
            partials[index] = item.partialPath;
            writeBack.Update(index, item);
        }
    });
    QObject::connect(&runner, &QueueRunner::ItemEnded, [&](int index) {
        const QueueItem& item = runner.Item(index).item;
        // Each comparison adds 1 or 0, and as an item has one state, at most one counter grows.
        done += item.state == QueueState::Done;
        failed += item.state == QueueState::Failed;
        stopped += item.state == QueueState::Stopped;
        ReportItem(item, options.json);
        // A stop caused by the signal is stored as waiting, though the item has just been reported
        // and counted as stopped; the other endings are stored as they are.
        if (!(interruption.Signal() != 0 && item.state == QueueState::Stopped)) {
            writeBack.Update(index, item);
        } else {
            writeBack.Update(index, [&] {
                QueueItem waiting = item; // cut off by the signal: it waits for the next run
                waiting.state = QueueState::Waiting;
                waiting.reason.clear();
                return waiting;
            }());
        }
    });
    runner.Run(options.jobs == 0 ? AutoParallelism(cores) : FixedParallelism(options.jobs, cores));
    loop.exec();
    summary();
    // This comes before the count of failures: items stopped by the signal are in `stopped` too,
    // and would otherwise turn the signal's exit code into kExitFailed.
    if (interruption.Signal() != 0) {
        return End(QStringLiteral("stopped by %1; the finished outputs stay, the running items' "
                                  "work files and partial outputs were removed")
                       .arg(QLatin1String(interruption.SignalName())),
                   interruption.ExitCode(), options.json);
    }
    // Refused items count even with --skip-bad: 9 done and 1 refused still ends with kExitFailed.
    if (refused + failed + stopped > 0) {
        return End(QStringLiteral("%1 of %2 items were not converted")
                       .arg(refused + failed + stopped)
                       .arg(count),
                   kExitFailed, options.json);
    }
    return kExitOk;
}
