// The tool runner in a program without an application object: no event loop serves the stop,
// and the wait still honours it.
#include "engine/base/toolrunner.h"

#include "tempfolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(ToolRunnerWithoutApplication, AStopFromAnotherThreadEndsTheWaitedTool) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TempFolder folder;
    StopSource stop;
    ToolLaunch launch;
    launch.stop = stop.Token();
    ASSERT_TRUE(StartTool(launch, QStringLiteral(TOOLCHILD_PATH), {QStringLiteral("gate=gate")},
                          folder.Path()));
    // Asked once the tool waits at its gate, which nobody opens.
    std::atomic<bool> waited{false};
    std::thread asker([&] {
        while (!QFileInfo::exists(folder.File("gate.waiting")) && !waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        stop.RequestStop();
    });
    EXPECT_TRUE(WaitForTool(launch));
    waited = true;
    asker.join();
    EXPECT_EQ(launch.process->state(), QProcess::NotRunning);
    EXPECT_EQ(launch.ExitCode(), -1); // ended by the stop, not by its own exit
}

// Without an event loop the wait still writes the feed to the tool.
TEST(ToolRunnerWithoutApplication, TheWaitWritesTheFeed) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    TempFolder folder;
    QByteArray sent;
    int pieces = 0;
    ToolLaunch launch;
    launch.feedInput = [&]() -> QByteArray {
        if (pieces == 100) {
            return {};
        }
        const QByteArray piece(40000, static_cast<char>('0' + pieces++ % 10));
        sent += piece;
        return piece;
    };
    ASSERT_TRUE(StartTool(launch, QStringLiteral(TOOLCHILD_PATH), {QStringLiteral("copy")},
                          folder.Path(), folder.File("out.bin")));
    EXPECT_TRUE(WaitForTool(launch));
    EXPECT_EQ(folder.Read("out.bin"), sent);
}

} // namespace
