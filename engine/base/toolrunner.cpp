#include "engine/base/toolrunner.h"

#include "engine/base/filehelpers.h"
#include "engine/base/toolwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <QTimer>

#include <functional>

namespace {

constexpr qsizetype kErrorTailBytes = 8192;
constexpr int kStopGraceMs = 2000;

// Ends a tool that still runs: politely first, then for good once the grace has passed.
void EndTool(QProcess* process) {
    if (process->state() == QProcess::NotRunning) {
        return;
    }
    process->terminate();
    QTimer::singleShot(kStopGraceMs, process, [process] {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
        }
    });
}

void Release(ToolLaunch& launch) {
    // The watch goes first: once it is gone no stop can reach for the process.
    launch.stopWatch.reset();
    launch.process.reset();
}

// Has a stop of the launch's token end its process on the process's own thread.
void WatchStop(ToolLaunch& launch) {
    QProcess* raw = launch.process.get();
    launch.stopWatch = std::make_unique<StopCallback>(launch.stop, [raw] {
        QMetaObject::invokeMethod(
            raw, [raw] { EndTool(raw); }, Qt::QueuedConnection);
    });
}

// Without an application there is no event loop to serve the stop: wait in steps and look.
void WaitWithoutEvents(ToolLaunch& launch) {
    QProcess* process = launch.process.get();
    constexpr int kLookMs = 50;
    QElapsedTimer grace;
    bool ended = false;
    while (!process->waitForFinished(kLookMs)) {
        if (process->state() == QProcess::NotRunning) {
            return;
        }
        if (!launch.stop.StopRequested()) {
            continue;
        }
        if (!ended) {
            process->terminate();
            grace.start();
            ended = true;
        } else if (grace.elapsed() >= kStopGraceMs) {
            process->kill();
        }
    }
}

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

QString FolderOfFile(const QString& filePath) {
    const qsizetype cut = LastSeparatorIndex(filePath);
    return cut < 0 ? QString() : filePath.left(cut);
}

bool StartOnFile(ToolLaunch& launch, const QString& program, const QString& filePath,
                 const QString& argument) {
    Release(launch);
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
    Release(*this);
}
ToolLaunch::ToolLaunch(ToolLaunch&&) noexcept = default;
ToolLaunch& ToolLaunch::operator=(ToolLaunch&& other) noexcept {
    if (this != &other) {
        Release(*this);
        program = std::move(other.program);
        parameters = std::move(other.parameters);
        workingFolder = std::move(other.workingFolder);
        standardOutputFile = std::move(other.standardOutputFile);
        onOutputLine = std::move(other.onOutputLine);
        onOutputBytes = std::move(other.onOutputBytes);
        stop = std::move(other.stop);
        process = std::move(other.process);
        errorTail = std::move(other.errorTail);
        stopWatch = std::move(other.stopWatch);
    }
    return *this;
}

void ToolLaunch::Reset() {
    Release(*this);
}

int ToolLaunch::ExitCode() const {
    if (!process || process->exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process->exitCode();
}

QString ToolLaunch::ErrorTail() const {
    return errorTail ? QString::fromLocal8Bit(*errorTail) : QString();
}

QString ToolLaunch::LastErrorLine() const {
    const QStringList lines = ErrorTail().split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (const QString line = it->trimmed(); !line.isEmpty()) {
            return line;
        }
    }
    return {};
}

bool StartTool(ToolLaunch& launch, const QString& program, const QStringList& parameters,
               const QString& workingFolder, const QString& standardOutputFile) {
    launch.program = program;
    launch.parameters = parameters;
    launch.workingFolder = workingFolder;
    launch.standardOutputFile = standardOutputFile;
    Release(launch);
    if (launch.stop.StopRequested()) {
        return false;
    }

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(parameters);
    if (!workingFolder.isEmpty()) {
        process->setWorkingDirectory(workingFolder);
    }
    process->setStandardInputFile(QProcess::nullDevice());
    const bool readLines = launch.onOutputLine && standardOutputFile.isEmpty();
    const bool readBytes = !readLines && launch.onOutputBytes && standardOutputFile.isEmpty();
    if (!readLines && !readBytes) {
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
    if (readBytes) {
        auto onBytes = launch.onOutputBytes;
        const auto deliver = [raw, onBytes] {
            const QByteArray bytes = raw->readAllStandardOutput();
            if (!bytes.isEmpty()) {
                onBytes(bytes);
            }
        };
        QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, deliver);
        QObject::connect(raw, &QProcess::finished, raw, deliver);
    }
    HideToolWindow(*process);

    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        return false;
    }
    launch.process = std::move(process);
    WatchStop(launch);
    return true;
}

bool WaitForTool(ToolLaunch& launch) {
    QProcess* process = launch.process.get();
    if (!process || process->state() == QProcess::NotRunning) {
        return true;
    }
    if (!QCoreApplication::instance()) {
        WaitWithoutEvents(launch);
        return true;
    }
    QEventLoop loop;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&loop, process] {
        if (process->state() == QProcess::NotRunning) {
            loop.quit();
        }
    });
    // The process may have ended between the state check and the connections.
    if (process->state() != QProcess::NotRunning) {
        loop.exec();
    }
    // Collect the last of its standard error.
    process->waitForFinished(0);
    return true;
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
