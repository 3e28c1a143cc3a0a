#include "engine/base/outputpathcheck.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// What kind of thing a non-regular file is, for the message.
const char* KindOf(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::directory:
        return "a folder";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
        return "a device";
    case std::filesystem::file_type::fifo:
        return "a FIFO";
    case std::filesystem::file_type::socket:
        return "a socket";
    default:
        return "a special file";
    }
}

} // namespace

OutputPathProblem OutputPathProblemOf(const QString& sourcePath, const QString& outputPath) {
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(NativePath(outputPath), error);
    if (!std::filesystem::exists(status)) {
        // Missing is fine; a path that cannot even be looked up fails before any work.
        return error && error != std::errc::no_such_file_or_directory
                   ? OutputPathProblem::Unreachable
                   : OutputPathProblem::None;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return OutputPathProblem::NotRegular;
    }
    if (!sourcePath.isEmpty() &&
        std::filesystem::equivalent(NativePath(sourcePath), NativePath(outputPath), error)) {
        return OutputPathProblem::IsSource;
    }
    return OutputPathProblem::None;
}

Outcome CheckOutputPath(const QString& sourcePath, const QString& outputPath) {
    const QString shown = QDir::toNativeSeparators(outputPath);
    switch (OutputPathProblemOf(sourcePath, outputPath)) {
    case OutputPathProblem::None:
        return Outcome::Success();
    case OutputPathProblem::IsSource:
        return Outcome::Failure(
            QStringLiteral("cannot write %1: it is the source itself; choose another name")
                .arg(shown),
            MessageId::OutputIsSource);
    case OutputPathProblem::Unreachable: {
        std::error_code error;
        const auto looked = std::filesystem::status(NativePath(outputPath), error);
        Q_UNUSED(looked);
        return Outcome::Failure(QStringLiteral("cannot write %1: %2")
                                    .arg(shown, QString::fromLocal8Bit(error.message().c_str())),
                                MessageId::ConversionFailed);
    }
    case OutputPathProblem::NotRegular: {
        std::error_code error;
        const auto type = std::filesystem::status(NativePath(outputPath), error).type();
        return Outcome::Failure(QStringLiteral("cannot write %1: it is %2, not a regular file")
                                    .arg(shown, QLatin1String(KindOf(type))),
                                MessageId::OutputNotRegular);
    }
    }
    return Outcome::Success();
}
