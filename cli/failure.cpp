/*
 * Prints failures in one form for the whole program, guided by two file-wide variables that
 * SetFailingCommand sets. With JSON on, Failed and UsageError print one object to standard output
 * instead of the plain text; Warn writes to standard error either way.
 */
#include "cli/failure.h"

#include "cli/jsonoutput.h"

#include <QJsonObject>

#include <cstdio>

namespace {

const CliCommand* failingCommand = nullptr;
bool jsonFailures = false;

// The failure as the one JSON object of the command's output.
void PrintJsonFailure(const QString& message, int exitCode, const QString& usage = {}) {
    QJsonObject object;
    object.insert(QStringLiteral("error"), message);
    object.insert(QStringLiteral("exit"), exitCode);
    if (!usage.isEmpty()) {
        object.insert(QStringLiteral("usage"), usage);
    }
    std::fflush(stdout);
    PrintJsonLine(object);
    std::fflush(stdout);
}

} // namespace

void SetFailingCommand(const CliCommand* command, bool json) {
    failingCommand = command;
    // JSON is on only with a command set, which is why UsageError may dereference failingCommand
    // in its JSON branch without a test.
    jsonFailures = command != nullptr && json;
}

void Warn(const QString& message) {
    const QString name =
        failingCommand ? QLatin1String(failingCommand->name) + QStringLiteral(": ") : QString();
    std::fprintf(stderr, "clipvane-cli: %s%s\n", name.toUtf8().constData(),
                 message.toUtf8().constData());
}

int Failed(const QString& message, int exitCode) {
    if (jsonFailures) {
        PrintJsonFailure(message, exitCode);
        return exitCode;
    }
    Warn(message);
    return exitCode;
}

int UsageError(const QString& message) {
    if (jsonFailures) {
        PrintJsonFailure(message, kExitUsage, UsageLine(*failingCommand));
        return kExitUsage;
    }
    // JSON is off here, so Failed prints the plain form; the usage line follows only inside a
    // command.
    Failed(message, kExitUsage);
    if (failingCommand) {
        std::fprintf(stderr, "%s\n", UsageLine(*failingCommand).toUtf8().constData());
    }
    return kExitUsage;
}

QString UsageLine(const CliCommand& command) {
    return QStringLiteral("usage: clipvane-cli %1 %2")
        .arg(QLatin1String(command.name), QLatin1String(command.synopsis));
}
