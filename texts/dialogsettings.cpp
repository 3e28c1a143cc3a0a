/*
 * Translates between the entries of the settings store and the values the main dialog works with.
 * Loading replaces missing or unreadable numbers with defaults and repairs a few that are out of
 * range; saving turns formats back into their mode numbers. Both work inside the "GLBSET" group
 * and close it again, while the crop, language and resource entries are reached by full path.
 * Those therefore need a store with no group open.
 */
#include "texts/dialogsettings.h"

#include "texts/languagechoice.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("GLBSET");

// The fallback serves twice: for a missing entry through value(), and for one that is not a number
// through `ok`.
int ReadInt(QSettings& store, const char* key, int fallback) {
    bool ok = false;
    const int value = store.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? value : fallback;
}

std::uint32_t ReadUnsigned(QSettings& store, const char* key, std::uint32_t fallback) {
    bool ok = false;
    // Stored as a 32-bit integer: a negative number reads back as its unsigned bit pattern.
    const qint64 value = store.value(QLatin1String(key), qint64(fallback)).toLongLong(&ok);
    // The cast wraps modulo 2^32: a size of 4294967295 is saved as -1 and comes back as
    // 4294967295.
    return ok ? static_cast<std::uint32_t>(value) : fallback;
}

std::uint32_t SixteenWhenZero(std::uint32_t size) {
    return size == 0 ? 16u : size;
}

} // namespace

BoardFormat MovieFormatOfMode(int movieMode) {
    switch (movieMode) {
    case 0:
        return BoardFormat::Qmb2;
    case 1:
        return BoardFormat::Qma;
    case 2:
        return BoardFormat::Qmd;
    // Takes in 3 as well as unknown numbers, so a stored 7 loads as QMC1 and is saved again as 3.
    default:
        return BoardFormat::Qmc1;
    }
}

BoardFormat StillFormatOfMode(int imageMode) {
    return imageMode == 0 ? BoardFormat::Qia : BoardFormat::Qib;
}

// One function serves both entries because movie and still formats are distinct enumerators; the
// same number may stand for either kind, as 0 does for QMB2 and QIA. The caller must write it to
// the matching entry.
int ModeOfFormat(BoardFormat format) {
    switch (format) {
    case BoardFormat::Qmb2:
    case BoardFormat::Qia:
        return 0;
    case BoardFormat::Qma:
    case BoardFormat::Qib:
        return 1;
    case BoardFormat::Qmd:
        return 2;
    case BoardFormat::Qmc1:
        return 3;
    }
    return 0;
}

QString DefaultSettingsFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:");
#else
    return QDir::homePath();
#endif
}

DialogSettings LoadDialogSettings(QSettings& store) {
    DialogSettings s;
    ConvertParams& job = s.job;
    store.beginGroup(kSection);
    job.modulesAcross = ReadInt(store, "SCRW", 8);
    job.modulesDown = ReadInt(store, "SCRH", 4);
    job.fps = ReadInt(store, "FPS", 30);
    // ReadInt's default does not cover a stored 0 or negative number, which is a readable value.
    if (job.fps < 1) {
        job.fps = 30;
    }
    // A stored 0 is readable too, so the default of 16 alone would not replace it.
    job.moduleWidth = SixteenWhenZero(ReadUnsigned(store, "MODW", 16));
    job.moduleHeight = SixteenWhenZero(ReadUnsigned(store, "MODH", 16));
    s.lastSourceFolder = store.value(QStringLiteral("LOAD"), DefaultSettingsFolder()).toString();
    s.lastOutputFolder = store.value(QStringLiteral("SAVE"), DefaultSettingsFolder()).toString();
    s.stillFormat = StillFormatOfMode(ReadInt(store, "IMGMODE", 0));
    s.movieFormat = MovieFormatOfMode(ReadInt(store, "MOVMODE", 0));
    s.highQuality = ReadInt(store, "MOVHIGH", 0);
    job.filter.level = ReadInt(store, "FILTER", 0);
    job.filter.enabled = ReadInt(store, "FILTERFLAG", 0) != 0;
    // Must follow the reading of MOVMODE, from which `movieFormat` is set.
    job.format = s.movieFormat;
    store.endGroup();
    return s;
}

void SaveDialogSettings(QSettings& store, DialogSettings& values) {
    ConvertParams& job = values.job;
    // Changes the caller's values as well, so the dialog holds the same size that is stored.
    job.moduleWidth = SixteenWhenZero(job.moduleWidth);
    job.moduleHeight = SixteenWhenZero(job.moduleHeight);
    store.beginGroup(kSection);
    store.setValue(QStringLiteral("SCRW"), job.modulesAcross);
    store.setValue(QStringLiteral("SCRH"), job.modulesDown);
    store.setValue(QStringLiteral("FPS"), job.fps);
    // Stored signed, the form ReadUnsigned turns back.
    store.setValue(QStringLiteral("MODW"), static_cast<int>(job.moduleWidth));
    store.setValue(QStringLiteral("MODH"), static_cast<int>(job.moduleHeight));
    store.setValue(QStringLiteral("LOAD"), values.lastSourceFolder);
    store.setValue(QStringLiteral("SAVE"), values.lastOutputFolder);
    // The number comes from `stillFormat` and `movieFormat`; `job.format` is not consulted, so a
    // change made only there is not saved.
    store.setValue(QStringLiteral("IMGMODE"), ModeOfFormat(values.stillFormat));
    store.setValue(QStringLiteral("MOVMODE"), ModeOfFormat(values.movieFormat));
    store.setValue(QStringLiteral("MOVHIGH"), values.highQuality);
    store.setValue(QStringLiteral("FILTER"), job.filter.level);
    store.setValue(QStringLiteral("FILTERFLAG"), job.filter.enabled ? 1 : 0);
    store.endGroup();
    store.sync();
}

bool ReadKeepBoardShape(QSettings& store) {
    return store.value(QStringLiteral("Crop/KeepBoardShape"), false).toBool();
}

void StoreKeepBoardShape(QSettings& store, bool keep) {
    // No sync here: QSettings writes the change later by itself, at the latest when the store is
    // destroyed.
    store.setValue(QStringLiteral("Crop/KeepBoardShape"), keep);
}

int ReadLanguageChoice(QSettings& store) {
    bool ok = false;
    const int value =
        store.value(QStringLiteral("Language/language"), kNoLanguageStored).toInt(&ok);
    // Text that is not a number counts as no stored choice, so the language is then decided by
    // other means.
    return ok ? value : kNoLanguageStored;
}

void StoreLanguageChoice(QSettings& store, int languageChoice) {
    store.setValue(QStringLiteral("Language/language"), languageChoice);
    store.sync();
}

QString ReadResourceSetting(QSettings& store) {
    return store.value(QStringLiteral("Settings/Resource")).toString();
}
