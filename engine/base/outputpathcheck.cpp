/*
 * Judges an output path in two independent ways, by lookup and by trial. LookAt queries the file
 * system and returns the problem together with the file type and error code that explain it.
 * OutputPathProblemOf keeps just the problem, while CheckOutputPath turns the whole result into
 * the operator's message. CheckOutputFolder ignores the source and tries to open a new file
 * instead. Nothing is kept between calls, so an answer describes the moment of the call.
 */
#include "engine/base/outputpathcheck.h"

#include "engine/base/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// Uses Qt's own file-name encoding, so that std::filesystem looks up the same name as Qt's file
// calls.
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

// One look at the output path: the problem, and what the message names.
struct Look {
    OutputPathProblem problem = OutputPathProblem::None;
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::error_code error;
};

Look LookAt(const QString& sourcePath, const QString& outputPath) {
    Look look;
    // This overload reports through the error code instead of throwing. It follows links, so a
    // link to a folder is judged as a folder and a dangling link as missing.
    const std::filesystem::file_status status =
        std::filesystem::status(NativePath(outputPath), look.error);
    look.type = status.type();
    if (!std::filesystem::exists(status)) {
        // Missing is fine; a path that cannot even be looked up fails before any work.
        look.problem = look.error && look.error != std::errc::no_such_file_or_directory
                           ? OutputPathProblem::Unreachable
                           : OutputPathProblem::None;
        return look;
    }
    if (look.type != std::filesystem::file_type::regular) {
        look.problem = OutputPathProblem::NotRegular;
        return look;
    }
    // Compares the files, not the spelling, so a relative path or a link to the source is caught
    // too. When the comparison fails, for example because the source is missing, the result is
    // false and the output passes; the separate error code keeps that failure out of the message.
    std::error_code sameError;
    if (!sourcePath.isEmpty() &&
        std::filesystem::equivalent(NativePath(sourcePath), NativePath(outputPath), sameError)) {
        look.problem = OutputPathProblem::IsSource;
    }
    return look;
}

} // namespace

OutputPathProblem OutputPathProblemOf(const QString& sourcePath, const QString& outputPath) {
    return LookAt(sourcePath, outputPath).problem;
}

Outcome CheckOutputPath(const QString& sourcePath, const QString& outputPath) {
    const QString shown = QDir::toNativeSeparators(outputPath);
    const Look look = LookAt(sourcePath, outputPath);
    switch (look.problem) {
    case OutputPathProblem::None:
        return Outcome::Success();
    case OutputPathProblem::IsSource:
        return Outcome::Failure(
            QStringLiteral("cannot write %1: it is the source itself; choose another name")
                .arg(shown),
            MessageId::OutputIsSource);
    case OutputPathProblem::Unreachable:
        return Outcome::Failure(
            QStringLiteral("cannot write %1: %2")
                .arg(shown, QString::fromLocal8Bit(look.error.message().c_str())),
            MessageId::ConversionFailed);
    case OutputPathProblem::NotRegular:
        return Outcome::Failure(QStringLiteral("cannot write %1: it is %2, not a regular file")
                                    .arg(shown, QLatin1String(KindOf(look.type))),
                                MessageId::OutputNotRegular);
    }
    return Outcome::Success();
}

Outcome CheckOutputFolder(const QString& outputPath) {
    AtomicFile probe(outputPath);
    if (probe.Open()) {
        return Outcome::Success(); // the probe goes with it, never committed
    }
    const QString shown = QDir::toNativeSeparators(outputPath);
    // The system's cause, after the file's "cannot create OUT: ".
    QString cause = probe.ErrorString();
    // With "cannot create /out/a.qmb: Permission denied" just "Permission denied" is left, so the
    // path is not named twice. Text without this lead is used whole.
    if (const QString lead = QStringLiteral("cannot create %1: ").arg(shown);
        cause.startsWith(lead)) {
        cause.remove(0, lead.size());
    }
    // Asked of the probe, since for a link the folder concerned is that of the file it names.
    const QString folder = QDir::toNativeSeparators(QFileInfo(probe.TargetPath()).absolutePath());
    return Outcome::Failure(QStringLiteral("cannot create %1: the folder %2 takes no new file: %3")
                                .arg(shown, folder, cause),
                            MessageId::OutputFolderNotWritable);
}
