/*
 * Drives stop tokens, tool launches and the job runner with real threads and a real child program.
 * A stop travels from a source to its tokens, from a job's token into a tool launch, and from
 * there to the running tool, which the job then reports in its outcome. Jobs that must be caught
 * in the middle of their work wait in a tool until the test writes a gate file, so no test depends
 * on guessed delays. The runner's signals are collected in plain local containers, which works
 * because they arrive on the thread that runs the test.
 */
#include "engine/base/jobrunner.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolrunner.h"

#include "tempfolder.h"
#include "waituntil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The path comes from a macro that has to be defined when this file is compiled.
const QString kChild = QStringLiteral(TOOLCHILD_PATH);

// A job whose tool waits at a gate the test holds: `folder`/gate.waiting appears once it waits,
// and it goes on once `folder`/gate exists.
struct GatedJob {
    // The work below copies only the path of this folder, so the GatedJob has to live until its
    // job has ended, and Open() must write into the same folder the tool watches.
    TempFolder folder;
    QString Waiting() const { return folder.File("gate.waiting"); }
    bool IsWaiting() const { return QFileInfo::exists(Waiting()); }
    void Open() const { folder.Write("gate", {}); }

    // Starts the child in the folder, blocks the job's thread until the tool has ended and turns
    // the end into an outcome. The three failure texts differ so that a test can tell from the
    // detail how far the job came.
    JobRunner::Work Work() const {
        return [folder = folder.Path()](JobContext& job) {
            ToolLaunch launch;
            // The token has to be in the launch before the start: it is what lets a stop of the
            // job reach the tool, and a start with a token already stopped is refused.
            launch.stop = job.Stop();
            if (!StartTool(launch, kChild, {QStringLiteral("gate=gate")}, folder)) {
                return Outcome::Failure(QStringLiteral("not started"));
            }
            WaitForTool(launch);
            // Asked before the exit code, so that a tool ended by a stop is reported as "stopped"
            // and not as a tool that failed by itself.
            if (job.Stop().StopRequested()) {
                return Outcome::Failure(QStringLiteral("stopped"));
            }
            return launch.ExitCode() == 0 ? Outcome::Success()
                                          : Outcome::Failure(QStringLiteral("the tool failed"));
        };
    }
};

// One Finished signal as received; the order in a vector of these is the order of arrival.
struct Ended {
    JobId id;
    Outcome outcome;
};

// Two sources are used so that a stop reaching the wrong tokens would show. Copies share the state
// of their source, and a token without a source stays unstopped.
TEST(StopToken, TokensStopWithTheirSourceOnly) {
    StopSource stop;
    StopSource other;
    const StopToken before = stop.Token();
    const StopToken copy = before;
    const StopToken never;
    EXPECT_FALSE(before.StopRequested());
    stop.RequestStop();
    const struct {
        const char* what;
        StopToken token;
        bool stopped;
    } cases[] = {
        {"taken before the stop", before, true},      {"a copy of it", copy, true},
        {"taken after the stop", stop.Token(), true}, {"another source's", other.Token(), false},
        {"default-constructed", never, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.token.StopRequested(), c.stopped);
    }
    EXPECT_TRUE(stop.StopRequested());
    EXPECT_FALSE(other.StopRequested());
}

// A callback runs once, at the stop or at once when the stop came first; never after it went.
TEST(StopToken, CallbackRunsOnceWhenItsTokenStops) {
    const struct {
        const char* what;
        bool stopBefore;  // the stop comes before the callback is made
        bool dropBefore;  // the callback goes before the stop
        bool fromAnother; // the stop is asked on another thread
        int calls;
    } cases[] = {
        {"stop after", false, false, false, 1},
        {"stopped already", true, false, false, 1},
        {"dropped before the stop", false, true, false, 0},
        {"stop on another thread", false, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StopSource stop;
        std::atomic<int> calls{0};
        const auto request = [&] {
            if (c.fromAnother) {
                // The join makes the request complete before the lambda returns, so the count is
                // settled when it is read; it is atomic because the callback may run on this other
                // thread.
                std::thread([&stop] { stop.RequestStop(); }).join();
            } else {
                stop.RequestStop();
            }
        };
        if (c.stopBefore) {
            request();
        }
        // With the stop already requested, making the callback is itself what runs it, and the
        // later request must not raise the count to 2.
        auto callback = std::make_unique<StopCallback>(stop.Token(), [&calls] { ++calls; });
        if (c.dropBefore) {
            // The callback is gone before the first request, so the expected count is 0 although
            // the stop is requested twice afterwards.
            callback.reset();
        }
        if (!c.stopBefore) {
            request();
        }
        request(); // a second request calls nothing again
        callback.reset();
        EXPECT_EQ(calls.load(), c.calls);
    }
    // A token that can never stop never calls.
    int calls = 0;
    {
        const StopCallback never(StopToken(), [&calls] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

// All three ways to start a tool must check the token first. The child and the input file both
// exist, so the stopped token is the reason for the refusal.
TEST(ToolRunner, AStartWithAStoppedTokenIsRefused) {
    TempFolder folder;
    const QString file = folder.Write("input.txt", "x");
    StopSource stop;
    stop.RequestStop();
    const struct {
        const char* what;
        std::function<bool(ToolLaunch&)> start;
    } cases[] = {
        {"StartTool", [&](ToolLaunch& l) { return StartTool(l, kChild, {"a"}, folder.Path()); }},
        {"StartToolOnFile", [&](ToolLaunch& l) { return StartToolOnFile(l, kChild, file); }},
        {"StartToolOnFileName",
         [&](ToolLaunch& l) { return StartToolOnFileName(l, kChild, file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolLaunch launch;
        launch.stop = stop.Token();
        EXPECT_FALSE(c.start(launch));
        EXPECT_FALSE(launch.Started());
        // Waiting on a launch that never started returns true at once, so callers need no separate
        // branch for a refused start.
        EXPECT_TRUE(WaitForTool(launch));
        EXPECT_FALSE(QFileInfo::exists(folder.File("toolchild-report.txt")));
    }
}

// Two jobs wait in their tools; stopping one ends its tool and leaves the other's running.
TEST(JobRunner, AStopEndsThatJobsToolsAndNoOthers) {
    // Each of the two jobs is stopped in turn, so the result cannot hang on which one was started
    // first.
    for (const int stopped : {0, 1}) {
        SCOPED_TRACE(stopped);
        JobRunner runner;
        std::vector<Ended> ended;
        QObject::connect(&runner, &JobRunner::Finished, [&](JobId id, const Outcome& outcome) {
            ended.push_back({id, outcome});
        });
        GatedJob jobs[2];
        const JobId ids[2] = {runner.Start(jobs[0].Work()), runner.Start(jobs[1].Work())};
        ASSERT_NE(ids[0], ids[1]);
        // Both tools must be at their gates before the stop. A stop that came before the tool's
        // start would give the outcome "not started" instead of "stopped".
        ASSERT_TRUE(WaitUntil([&] { return jobs[0].IsWaiting() && jobs[1].IsWaiting(); }));

        runner.Stop(ids[stopped]);
        ASSERT_TRUE(WaitUntil([&] { return !ended.empty(); }));
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].id, ids[stopped]);
        EXPECT_EQ(ended[0].outcome.detail, QStringLiteral("stopped"));
        EXPECT_FALSE(runner.Running(ids[stopped]));

        const int other = 1 - stopped;
        EXPECT_TRUE(runner.Running(ids[other])); // its tool still waits at the gate
        jobs[other].Open();
        // The second Finished is expected right after this call, with no event processing in
        // between, so WaitAll has to deliver the signals of the jobs it waits for.
        runner.WaitAll();
        ASSERT_EQ(ended.size(), 2u);
        EXPECT_EQ(ended[1].id, ids[other]);
        EXPECT_TRUE(ended[1].outcome.ok) << qPrintable(ended[1].outcome.detail);
        EXPECT_FALSE(runner.Running(ids[other]));
    }
}

// The job calls from its own thread, and the handlers must see the calls in the order made, mixed
// kinds included, on the thread that owns the runner.
TEST(JobRunner, ProgressPostsAndFinishedArriveInOrderOnTheRunnersThread) {
    JobRunner runner;
    QThread* const runnerThread = QThread::currentThread();
    QStringList seen;
    QList<QThread*> threads;
    // Appends to both lists without a lock. That holds only while every signal and posted call
    // runs on the runner's thread, which the loop at the end verifies.
    const auto note = [&](const QString& what) {
        seen << what;
        threads << QThread::currentThread();
    };
    QObject::connect(&runner, &JobRunner::Progress, [&](JobId, ProgressStage stage, int percent) {
        note(QStringLiteral("stage %1 %2").arg(int(stage)).arg(percent));
    });
    QObject::connect(&runner, &JobRunner::Position, [&](JobId, int position, int ceiling) {
        note(QStringLiteral("position %1 of %2").arg(position).arg(ceiling));
    });
    QObject::connect(&runner, &JobRunner::Creep, [&](JobId, int intervalMs) {
        note(QStringLiteral("creep %1").arg(intervalMs));
    });
    QObject::connect(&runner, &JobRunner::Finished, [&](JobId, const Outcome& outcome) {
        note(QStringLiteral("finished ") + outcome.detail);
    });
    std::atomic<QThread*> jobThread{nullptr};
    // The work captures locals by reference; WaitAll below keeps them alive until the job is over.
    runner.Start([&](JobContext& job) {
        jobThread = QThread::currentThread();
        ProgressSink& progress = job.Progress();
        progress.StartProgressCreep(10);
        progress.SetStage(ProgressStage::Encoding, 40);
        progress.SetProgress(400, 500);
        job.Post([&] { note(QStringLiteral("posted")); });
        progress.StopProgressCreep();
        return Outcome::Failure(QStringLiteral("done here"));
    });
    runner.WaitAll();
    // The stage appears as its number, 1 for Encoding, and stopping the creep arrives as an
    // interval of 0. The posted call keeps its place between the signals.
    EXPECT_EQ(seen, (QStringList{"creep 10", "stage 1 40", "position 400 of 500", "posted",
                                 "creep 0", "finished done here"}));
    ASSERT_NE(jobThread.load(), nullptr);
    EXPECT_NE(jobThread.load(), runnerThread);
    for (QThread* t : threads) {
        EXPECT_EQ(t, runnerThread);
    }
}

// The runner's end stops its jobs' tools and returns only once the jobs have ended, without
// emitting their Finished.
TEST(JobRunner, DestroyingTheRunnerStopsAndWaitsForItsJobs) {
    // Declared outside the inner scope so that the gate's folder outlives the runner and can still
    // be examined afterwards.
    GatedJob gated;
    std::atomic<bool> ended{false};
    int finished = 0;
    {
        JobRunner runner;
        QObject::connect(&runner, &JobRunner::Finished, [&] { ++finished; });
        runner.Start([&, work = gated.Work()](JobContext& job) {
            Outcome outcome = work(job);
            // Set after the tool's wait has returned, so finding it true right after the scope
            // shows that the destructor waited for the job.
            ended = true;
            return outcome;
        });
        ASSERT_TRUE(WaitUntil([&] { return gated.IsWaiting(); }));
    }
    EXPECT_TRUE(ended.load());
    // Gives a Finished still waiting in the event queue its chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 0);
    // The gate was not opened, so the tool cannot have ended by passing it; the stop ended it.
    EXPECT_FALSE(QFileInfo::exists(gated.folder.File("gate")));
}

} // namespace
