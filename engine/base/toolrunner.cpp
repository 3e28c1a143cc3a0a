#include "engine/base/toolrunner.h"

#include "engine/base/filehelpers.h"
#include "engine/base/stoprequest.h"
#include "engine/base/toolwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

namespace {

constexpr qsizetype kErrorTailBytes = 8192;
constexpr int kStopPollMs = 20; // how often a wait looks at its stop request

// Hands every complete line of standard output to the launch's handler; with `all`, the
// unterminated rest too.
void DeliverOutputLines(QProcess& process, QByteArray& pending,
                        const std::function<void(const QByteArray&)>& onLine, bool all) {
    pending += process.readAllStandardOutput();
    qsizetype start = 0;
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n', start)) {
        QByteArray line = pending.mid(start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        onLine(line);
        start = end + 1;
    }
    pending.remove(0, start);
    if (all && !pending.isEmpty()) {
        onLine(pending);
        pending.clear();
    }
}

// Asks the tool to end, then kills it when the grace time has passed; serves events while it
// waits when there is an application.
void EndTool(QProcess& process) {
    process.terminate();
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kStopGraceMs, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning) {
            loop.exec();
        }
    } else {
        process.waitForFinished(kStopGraceMs);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
}

QString FolderOfFile(const QString& filePath) {
    const qsizetype cut = LastSeparatorIndex(filePath);
    return cut < 0 ? QString() : filePath.left(cut);
}

bool StartOnFile(ToolLaunch& launch, const QString& program, const QString& filePath,
                 const QString& argument) {
    launch.process.reset();
    QFile probe(filePath);
    if (!probe.open(QIODevice::ReadOnly)) {
        return false;
    }
    probe.close();
    return StartTool(launch, program, {argument}, FolderOfFile(filePath));
}

} // namespace

ToolLaunch::ToolLaunch() = default;
ToolLaunch::~ToolLaunch() {
    if (process && process->state() != QProcess::NotRunning) {
        // A launch dropped without its wait: do not leave the tool running unobserved.
        process->kill();
        process->waitForFinished(5000);
    }
}
ToolLaunch::ToolLaunch(ToolLaunch&&) noexcept = default;
ToolLaunch& ToolLaunch::operator=(ToolLaunch&&) noexcept = default;

int ToolLaunch::ExitCode() const {
    if (!process || process->exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process->exitCode();
}

QString ToolLaunch::ErrorTail() const {
    return errorTail ? QString::fromLocal8Bit(*errorTail) : QString();
}

bool StartTool(ToolLaunch& launch, const QString& program, const QStringList& parameters,
               const QString& workingFolder, const QString& standardOutputFile) {
    launch.program = program;
    launch.parameters = parameters;
    launch.workingFolder = workingFolder;
    launch.standardOutputFile = standardOutputFile;
    launch.process.reset();

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(parameters);
    if (!workingFolder.isEmpty()) {
        process->setWorkingDirectory(workingFolder);
    }
    process->setStandardInputFile(QProcess::nullDevice());
    const bool readLines = launch.onOutputLine && standardOutputFile.isEmpty();
    if (!readLines) {
        process->setStandardOutputFile(standardOutputFile.isEmpty() ? QProcess::nullDevice()
                                                                    : standardOutputFile);
    }
    auto tail = std::make_shared<QByteArray>();
    launch.errorTail = tail;
    QProcess* raw = process.get();
    QObject::connect(raw, &QProcess::readyReadStandardError, raw, [raw, tail] {
        *tail += raw->readAllStandardError();
        if (tail->size() > kErrorTailBytes) {
            *tail = tail->right(kErrorTailBytes);
        }
    });
    if (readLines) {
        auto pending = std::make_shared<QByteArray>();
        auto onLine = launch.onOutputLine;
        QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [raw, pending, onLine] {
            DeliverOutputLines(*raw, *pending, onLine, false);
        });
        QObject::connect(raw, &QProcess::finished, raw, [raw, pending, onLine] {
            DeliverOutputLines(*raw, *pending, onLine, true);
        });
    }
    HideToolWindow(*process);

    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        return false;
    }
    launch.process = std::move(process);
    return true;
}

bool WaitForTool(ToolLaunch& launch, const StopRequest* stop) {
    QProcess* process = launch.process.get();
    if (!process || process->state() == QProcess::NotRunning) {
        return !StopRequested(stop);
    }
    bool stopped = false;
    if (!QCoreApplication::instance()) {
        while (!process->waitForFinished(stop ? kStopPollMs : -1)) {
            if (process->state() == QProcess::NotRunning) {
                break;
            }
            if (StopRequested(stop)) {
                stopped = true;
                EndTool(*process);
                break;
            }
        }
        return !stopped;
    }
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&loop, process] {
        if (process->state() == QProcess::NotRunning) {
            loop.quit();
        }
    });
    QTimer poll;
    if (stop) {
        // The request may come from a signal handler, which cannot wake the loop itself.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (stop->Requested()) {
                stopped = true;
                loop.quit();
            }
        });
        poll.start(kStopPollMs);
    }
    // The process may have ended, or the stop come, between the state check and the
    // connections.
    if (StopRequested(stop)) {
        stopped = true;
    } else if (process->state() != QProcess::NotRunning) {
        loop.exec();
    }
    poll.stop();
    if (stopped && process->state() != QProcess::NotRunning) {
        EndTool(*process);
    }
    // Collect the last of its standard error.
    process->waitForFinished(0);
    return !stopped;
}

bool StartToolOnFile(ToolLaunch& launch, const QString& program, const QString& filePath) {
    return StartOnFile(launch, program, filePath, filePath);
}

bool StartToolOnFileName(ToolLaunch& launch, const QString& program, const QString& filePath) {
    return StartOnFile(launch, program, filePath, FileNameOfPath(filePath));
}

void PumpPendingMessages() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
