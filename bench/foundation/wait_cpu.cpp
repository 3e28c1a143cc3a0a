// CPU used by the waiting process while WaitForTool waits for a sleeping child, over the wait's
// wall time; the baseline is a back-to-back poll of the same child's state.
#include "engine/base/toolrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <sys/resource.h>

#include <cstdio>

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

template <typename Wait> double CpuPerWall(Wait wait) {
    ToolLaunch launch;
    if (!StartTool(launch, QStringLiteral("sleep"), {QStringLiteral("2")}, QString())) {
        std::fprintf(stderr, "cannot start sleep\n");
        std::exit(1);
    }
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    wait(launch);
    const double cpu = CpuSeconds() - cpu0;
    return cpu / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double baseline = CpuPerWall([](ToolLaunch& launch) {
        while (launch.process->state() != QProcess::NotRunning) {
            launch.process->waitForFinished(0);
            PumpPendingMessages();
        }
    });
    const double waited = CpuPerWall([](ToolLaunch& launch) { WaitForTool(launch); });
    std::printf(
        "wait_for_tool_cpu_per_wall: %.4f (goal <= 0.02; back-to-back poll baseline %.2f)\n",
        waited, baseline);
    return 0;
}
