#include "engine/base/toolrunner.h"

#include "engine/base/filehelpers.h"
#include "engine/base/systemerror.h"
#include "engine/base/toolwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <functional>

namespace {

constexpr qsizetype kErrorTailBytes = 8192;
// The time all tools share to end after terminate(), and again the limit of the wait after each
// kill().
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
    if (launch.process && launch.process->state() != QProcess::NotRunning) {
        // A launch dropped without its wait: do not leave the tool running unobserved.
        launch.process->kill();
        launch.process->waitForFinished(5000);
    }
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
    // A read may end in the middle of a line, so the rest stays in `pending` for the next call.
    // With "ab\r\ncd" the handler gets "ab" and "cd" is kept; a call with `all` then delivers
    // "cd".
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
    // Done once after the loop, so the buffer is not shifted for each line.
    pending.remove(0, start);
    if (all && !pending.isEmpty()) {
        onLine(pending);
        pending.clear();
    }
}

bool ReportsAnError(const QString& line) {
    static const QRegularExpression words(
        QStringLiteral(R"(\b(error|fail(ed|ure)?|cannot|could not|unable|invalid)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(line).hasMatch();
}

// ffmpeg's closing lines after a failure, which repeat that it failed but not why: a line
// before them says that.
bool SummarisesAFailure(const QString& line) {
    return line == QLatin1String("Conversion failed!") ||
           line == QLatin1String("Error marking filters as finished") ||
           line.startsWith(QLatin1String("Error initializing output stream ")) ||
           line.startsWith(QLatin1String("Cannot determine format of input stream "));
}

// Writes what the tool sends to its standard output into the file, and keeps why it could not.
struct OutputFile {
    QFile file;
    QString error;

    void Write(const QByteArray& bytes) {
        if (!error.isEmpty() || bytes.isEmpty()) {
            return;
        }
        if (file.write(bytes) != bytes.size()) {
            Fail();
        }
    }
    void Close() {
        if (error.isEmpty() && file.isOpen() && !file.flush()) {
            Fail();
        }
        file.close();
    }
    void Fail() {
        error = QStringLiteral("cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
};

// Keeps up to kInputAheadBytes of the feed waiting for the tool, topped up as it reads.
void FeedInput(QProcess* raw, const std::function<QByteArray()>& feed) {
    constexpr qint64 kInputAheadBytes = 1024 * 1024;
    auto ended = std::make_shared<bool>(false);
    const auto topUp = [raw, feed, ended] {
        while (!*ended && raw->state() == QProcess::Running &&
               raw->bytesToWrite() < kInputAheadBytes) {
            const QByteArray piece = feed();
            if (piece.isEmpty()) {
                *ended = true;
                raw->closeWriteChannel();
            } else if (raw->write(piece) != piece.size()) {
                *ended = true; // the tool is gone; its end says why
            }
        }
    };
    QObject::connect(raw, &QProcess::bytesWritten, raw, topUp);
    topUp();
}

QString FolderOfFile(const QString& filePath) {
    const qsizetype cut = LastSeparatorIndex(filePath);
    // A path without a separator gives an empty folder, which StartTool takes as the current one.
    return cut < 0 ? QString() : filePath.left(cut);
}

bool StartOnFile(ToolLaunch& launch, const QString& program, const QString& filePath,
                 const QString& argument) {
    // Released before the check, so a file that cannot be read leaves no earlier process in the
    // launch.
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
        feedInput = std::move(other.feedInput);
        stop = std::move(other.stop);
        process = std::move(other.process);
        errorTail = std::move(other.errorTail);
        outputError = std::move(other.outputError);
        startError = std::move(other.startError);
        stopWatch = std::move(other.stopWatch);
    }
    return *this;
}

void ToolLaunch::Reset() {
    Release(*this);
}

int ToolLaunch::ExitCode() const {
    // A tool that crashed has no meaningful exit code, so it gives -1 too.
    if (!process || process->exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process->exitCode();
}

QString ToolLaunch::ErrorTail() const {
    return errorTail ? QString::fromLocal8Bit(*errorTail) : QString();
}

QString ToolLaunch::CauseLine() const {
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const QStringList lines = ErrorTail().split(lineEnd, Qt::SkipEmptyParts);
    QString reported;
    QString summary;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (HoldsSystemErrorText(line)) {
            return line;
        }
        if (SummarisesAFailure(line)) {
            summary = summary.isEmpty() ? line : summary;
        } else if (reported.isEmpty() && ReportsAnError(line)) {
            reported = line;
        }
    }
    return reported.isEmpty() ? summary : reported;
}

QString ToolLaunch::Cause() const {
    const QString tool = program.isEmpty() ? QStringLiteral("the tool") : FileNameOfPath(program);
    if (!process) {
        return startError.isEmpty()
                   ? QStringLiteral("could not start %1").arg(tool)
                   : QStringLiteral("could not start %1: %2").arg(tool, startError);
    }
    if (const QString line = CauseLine(); !line.isEmpty()) {
        return tool + QStringLiteral(": ") + line;
    }
    if (process->exitStatus() != QProcess::NormalExit) {
        return QStringLiteral("%1 crashed and named no cause").arg(tool);
    }
    return QStringLiteral("%1 ended with exit code %2 and named no cause")
        .arg(tool)
        .arg(process->exitCode());
}

QString ToolLaunch::OutputError() const {
    return outputError ? *outputError : QString();
}

QString ToolLaunch::LastErrorLine() const {
    const QStringList lines = ErrorTail().split(u'\n', Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // Trimming also drops the '\r' of Windows line ends, so a line holding nothing else counts
        // as blank.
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
    launch.startError.clear();
    launch.outputError.reset();
    Release(launch);
    if (launch.stop.StopRequested()) {
        launch.startError = QStringLiteral("the job was stopped");
        return false;
    }

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(parameters);
    if (!workingFolder.isEmpty()) {
        process->setWorkingDirectory(workingFolder);
    }
    if (!launch.feedInput) {
        process->setStandardInputFile(QProcess::nullDevice());
    }
    const bool toFile = !standardOutputFile.isEmpty();
    const bool readLines = launch.onOutputLine && !toFile;
    const bool readBytes = !readLines && launch.onOutputBytes && !toFile;
    std::shared_ptr<OutputFile> output;
    if (toFile) {
        output = std::make_shared<OutputFile>();
        output->file.setFileName(standardOutputFile);
        if (!output->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            launch.startError =
                QStringLiteral("cannot create %1: %2")
                    .arg(QDir::toNativeSeparators(standardOutputFile), output->file.errorString());
            return false;
        }
    } else if (!readLines && !readBytes) {
        process->setStandardOutputFile(QProcess::nullDevice());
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
    if (output) {
        auto error = std::make_shared<QString>();
        launch.outputError = error;
        QObject::connect(raw, &QProcess::readyReadStandardOutput, raw,
                         [raw, output] { output->Write(raw->readAllStandardOutput()); });
        QObject::connect(raw, &QProcess::finished, raw, [raw, output, error] {
            output->Write(raw->readAllStandardOutput());
            output->Close();
            *error = output->error;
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

    process->start(launch.feedInput ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!process->waitForStarted(-1)) {
        launch.startError = process->errorString();
        return false;
    }
    if (launch.feedInput) {
        FeedInput(raw, launch.feedInput);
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
