/*
 * Checks board profiles, turns format names into formats and back, and copies values between a
 * profile and a conversion job. The value checks are the ones CheckJob uses, so a profile and a
 * job meet the same ranges, while names and kinds of formats come from the format table. Copying
 * checks nothing, so a caller that needs a valid profile runs CheckBoardProfile itself.
 */
#include "engine/board/boardprofile.h"

#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"

namespace {

bool IsMovieFormat(BoardFormat format) {
    return !IsStillFormat(format);
}

// Compares with what BoardFormatName gives, so each name written is read back. "qmc1" finds Qmc1,
// but "QMB" finds nothing, and "QIA" finds nothing when a movie format is asked for.
std::optional<BoardFormat> FormatNamed(const QString& name, bool still) {
    for (const BoardFormatInfo& info : BoardFormats()) {
        if (IsStillFormat(info.format) == still &&
            name.compare(BoardFormatName(info.format), Qt::CaseInsensitive) == 0) {
            return info.format;
        }
    }
    return std::nullopt;
}

} // namespace

Outcome CheckBoardName(const QString& name) {
    // QString counts UTF-16 units, so a character outside the basic plane counts as two.
    if (name.size() < kBoardNameMin || name.size() > kBoardNameMax) {
        return Outcome::Failure(QStringLiteral("a board name must be %1 to %2 characters (got %3)")
                                    .arg(kBoardNameMin)
                                    .arg(kBoardNameMax)
                                    .arg(name.size()));
    }
    if (name.contains(u'/') || name.contains(u'\\')) {
        return Outcome::Failure(
            QStringLiteral("a board name may not hold '/' or '\\' (got \"%1\")").arg(name));
    }
    return Outcome::Success();
}

Outcome CheckBoardProfile(const BoardProfile& profile) {
    if (!IsMovieFormat(profile.movieFormat)) {
        return Outcome::Failure(QStringLiteral("the movie format must be QMB2, QMC1, QMA or QMD"));
    }
    if (!IsStillFormat(profile.stillFormat)) {
        return Outcome::Failure(QStringLiteral("the still format must be QIA or QIB"));
    }
    // The whole list is computed before the loop looks at it; its order only decides which refusal
    // is returned. Filter level and correction are checked even when switched off, unlike in
    // CheckJob.
    for (const Outcome& part :
         {CheckBoardName(profile.name), CheckModules(profile.modulesAcross, profile.modulesDown),
          CheckModuleSize(profile.moduleWidth, profile.moduleHeight), CheckFps(profile.fps),
          CheckFilterLevel(profile.filter.level), CheckColourCorrection(profile.correction)}) {
        if (!part) {
            return part;
        }
    }
    return Outcome::Success();
}

QString BoardFormatName(BoardFormat format) {
    // Both .qmb rows share the name "QMB", so only the magic tells them apart. Qma still gives
    // "QMA", not its magic "QMA2".
    const BoardFormatInfo& info = InfoOf(format);
    // The .qmb variants by their magic, the others by their extension's name.
    return info.family == BoardFamily::MovieStream ? QLatin1String(info.magic, 4)
                                                   : QLatin1String(info.name);
}

std::optional<BoardFormat> MovieFormatNamed(const QString& name) {
    return FormatNamed(name, false);
}

std::optional<BoardFormat> StillFormatNamed(const QString& name) {
    return FormatNamed(name, true);
}

void ApplyBoardProfile(const BoardProfile& profile, ConvertParams& job) {
    job.modulesAcross = profile.modulesAcross;
    job.modulesDown = profile.modulesDown;
    job.moduleWidth = profile.moduleWidth;
    job.moduleHeight = profile.moduleHeight;
    job.fps = profile.fps;
    job.filter = profile.filter;
    job.correction = profile.correction;
    // Both sides must be movie streams: a Qmb2 job with a Qmc1 board becomes Qmc1, while a Qma
    // board leaves it Qmb2.
    if (InfoOf(job.format).family == BoardFamily::MovieStream &&
        InfoOf(profile.movieFormat).family == BoardFamily::MovieStream) {
        job.format = profile.movieFormat;
    }
}

// The formats are passed in because a job holds only one; the job's own format is not read.
BoardProfile BoardProfileOf(const QString& name, const ConvertParams& job, BoardFormat movieFormat,
                            BoardFormat stillFormat) {
    BoardProfile profile;
    profile.name = name;
    profile.modulesAcross = job.modulesAcross;
    profile.modulesDown = job.modulesDown;
    profile.moduleWidth = job.moduleWidth;
    profile.moduleHeight = job.moduleHeight;
    profile.movieFormat = movieFormat;
    profile.stillFormat = stillFormat;
    profile.fps = job.fps;
    profile.filter = job.filter;
    profile.correction = job.correction;
    return profile;
}
