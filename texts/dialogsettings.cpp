#include "texts/dialogsettings.h"

#include "texts/languagechoice.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kSection = QStringLiteral("GLBSET");

int ReadInt(QSettings& store, const char* key, int fallback) {
    bool ok = false;
    const int value = store.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? value : fallback;
}

std::uint32_t ReadUnsigned(QSettings& store, const char* key, std::uint32_t fallback) {
    bool ok = false;
    // Stored as a 32-bit integer: a negative number reads back as its unsigned bit pattern.
    const qint64 value = store.value(QLatin1String(key), qint64(fallback)).toLongLong(&ok);
    return ok ? static_cast<std::uint32_t>(value) : fallback;
}

std::uint32_t SixteenWhenZero(std::uint32_t size) {
    return size == 0 ? 16u : size;
}

} // namespace

QString DefaultSettingsFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:");
#else
    return QDir::homePath();
#endif
}

DialogSettings LoadDialogSettings(QSettings& store) {
    DialogSettings s;
    store.beginGroup(kSection);
    s.modulesAcross = ReadInt(store, "SCRW", 8);
    s.modulesDown = ReadInt(store, "SCRH", 4);
    s.fps = ReadInt(store, "FPS", 30);
    if (s.fps < 1) {
        s.fps = 30;
    }
    s.moduleWidth = SixteenWhenZero(ReadUnsigned(store, "MODW", 16));
    s.moduleHeight = SixteenWhenZero(ReadUnsigned(store, "MODH", 16));
    s.lastSourceFolder = store.value(QStringLiteral("LOAD"), DefaultSettingsFolder()).toString();
    s.lastOutputFolder = store.value(QStringLiteral("SAVE"), DefaultSettingsFolder()).toString();
    s.imageFormat = ReadInt(store, "IMGMODE", 0);
    s.movieFormat = ReadInt(store, "MOVMODE", 0);
    s.highQuality = ReadInt(store, "MOVHIGH", 0);
    s.filterLevel = ReadInt(store, "FILTER", 0);
    s.filterEnabled = ReadInt(store, "FILTERFLAG", 0);
    store.endGroup();
    return s;
}

void SaveDialogSettings(QSettings& store, DialogSettings& values) {
    values.moduleWidth = SixteenWhenZero(values.moduleWidth);
    values.moduleHeight = SixteenWhenZero(values.moduleHeight);
    store.beginGroup(kSection);
    store.setValue(QStringLiteral("SCRW"), values.modulesAcross);
    store.setValue(QStringLiteral("SCRH"), values.modulesDown);
    store.setValue(QStringLiteral("FPS"), values.fps);
    store.setValue(QStringLiteral("MODW"), static_cast<int>(values.moduleWidth));
    store.setValue(QStringLiteral("MODH"), static_cast<int>(values.moduleHeight));
    store.setValue(QStringLiteral("LOAD"), values.lastSourceFolder);
    store.setValue(QStringLiteral("SAVE"), values.lastOutputFolder);
    store.setValue(QStringLiteral("IMGMODE"), values.imageFormat);
    store.setValue(QStringLiteral("MOVMODE"), values.movieFormat);
    store.setValue(QStringLiteral("MOVHIGH"), values.highQuality);
    store.setValue(QStringLiteral("FILTER"), values.filterLevel);
    store.setValue(QStringLiteral("FILTERFLAG"), values.filterEnabled);
    store.endGroup();
    store.sync();
}

int ReadLanguageChoice(QSettings& store) {
    bool ok = false;
    const int value =
        store.value(QStringLiteral("Language/language"), kNoLanguageStored).toInt(&ok);
    return ok ? value : kNoLanguageStored;
}

void StoreLanguageChoice(QSettings& store, int languageChoice) {
    store.setValue(QStringLiteral("Language/language"), languageChoice);
    store.sync();
}

QString ReadResourceSetting(QSettings& store) {
    return store.value(QStringLiteral("Settings/Resource")).toString();
}
