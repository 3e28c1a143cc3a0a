#include "cli/failure.h"

#include <cstdio>

namespace {

const CliCommand* failingCommand = nullptr;

} // namespace

void SetFailingCommand(const CliCommand* command) {
    failingCommand = command;
}

void Warn(const QString& message) {
    const QString name =
        failingCommand ? QLatin1String(failingCommand->name) + QStringLiteral(": ") : QString();
    std::fprintf(stderr, "clipvane-cli: %s%s\n", name.toUtf8().constData(),
                 message.toUtf8().constData());
}

int Failed(const QString& message, int exitCode) {
    Warn(message);
    return exitCode;
}

int UsageError(const QString& message) {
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
