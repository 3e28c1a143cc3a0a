#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"

#include "tempfolder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// A settings file of its own per test, never the user's.
struct SettingsFile {
    TempFolder folder;
    QSettings store{folder.File("Clipvane.conf"), QSettings::IniFormat};
};

TEST(DialogSettings, MissingEntriesTakeDefaults) {
    SettingsFile file;
    const DialogSettings s = LoadDialogSettings(file.store);
    EXPECT_EQ(s.modulesAcross, 8);
    EXPECT_EQ(s.modulesDown, 4);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.moduleWidth, 16u);
    EXPECT_EQ(s.moduleHeight, 16u);
    EXPECT_EQ(s.lastSourceFolder, DefaultSettingsFolder());
    EXPECT_EQ(s.lastOutputFolder, DefaultSettingsFolder());
    EXPECT_EQ(s.imageFormat, 0);
    EXPECT_EQ(s.movieFormat, 0);
    EXPECT_EQ(s.highQuality, 0);
    EXPECT_EQ(s.filterLevel, 0);
    EXPECT_EQ(s.filterEnabled, 0);
    EXPECT_EQ(ReadLanguageChoice(file.store), kNoLanguageStored);
    EXPECT_TRUE(ReadResourceSetting(file.store).isEmpty());
}

TEST(DialogSettings, RoundTripKeepsEveryValue) {
    SettingsFile file;
    DialogSettings s;
    s.modulesAcross = 12;
    s.modulesDown = 3;
    s.fps = 25;
    s.moduleWidth = 32;
    s.moduleHeight = 8;
    s.lastSourceFolder = QStringLiteral("/media/clips");
    s.lastOutputFolder = QStringLiteral("/media/out put");
    s.imageFormat = 1;
    s.movieFormat = 3; // stays in force: the container's second variant
    s.highQuality = 1;
    s.filterLevel = 40;
    s.filterEnabled = 1;
    SaveDialogSettings(file.store, s);

    const DialogSettings back = LoadDialogSettings(file.store);
    EXPECT_EQ(back.modulesAcross, 12);
    EXPECT_EQ(back.modulesDown, 3);
    EXPECT_EQ(back.fps, 25);
    EXPECT_EQ(back.moduleWidth, 32u);
    EXPECT_EQ(back.moduleHeight, 8u);
    EXPECT_EQ(back.lastSourceFolder, s.lastSourceFolder);
    EXPECT_EQ(back.lastOutputFolder, s.lastOutputFolder);
    EXPECT_EQ(back.imageFormat, 1);
    EXPECT_EQ(back.movieFormat, 3);
    EXPECT_EQ(back.highQuality, 1);
    EXPECT_EQ(back.filterLevel, 40);
    EXPECT_EQ(back.filterEnabled, 1);
    // The section and entry names, which settings written by earlier versions share.
    const struct {
        const char* key;
        QVariant value;
    } stored[] = {
        {"SCRW", 12},
        {"SCRH", 3},
        {"FPS", 25},
        {"MODW", 32},
        {"MODH", 8},
        {"LOAD", QStringLiteral("/media/clips")},
        {"SAVE", QStringLiteral("/media/out put")},
        {"IMGMODE", 1},
        {"MOVMODE", 3},
        {"MOVHIGH", 1},
        {"FILTER", 40},
        {"FILTERFLAG", 1},
    };
    QStringList keys;
    for (const auto& entry : stored) {
        keys << QString::fromLatin1(entry.key);
        EXPECT_EQ(file.store.value(QStringLiteral("GLBSET/") + entry.key).toString(),
                  entry.value.toString())
            << entry.key;
    }
    file.store.beginGroup("GLBSET");
    QStringList written = file.store.childKeys();
    file.store.endGroup();
    keys.sort();
    written.sort();
    EXPECT_EQ(written, keys);
}

TEST(DialogSettings, ModuleSizeZeroBecomesSixteenOnLoadAndSave) {
    SettingsFile file;
    file.store.setValue("GLBSET/MODW", 0);
    file.store.setValue("GLBSET/MODH", 0);
    DialogSettings s = LoadDialogSettings(file.store);
    EXPECT_EQ(s.moduleWidth, 16u);
    EXPECT_EQ(s.moduleHeight, 16u);

    s.moduleWidth = 0;
    s.moduleHeight = 0;
    SaveDialogSettings(file.store, s);
    EXPECT_EQ(s.moduleWidth, 16u);
    EXPECT_EQ(file.store.value("GLBSET/MODW").toInt(), 16);
    EXPECT_EQ(file.store.value("GLBSET/MODH").toInt(), 16);
}

TEST(DialogSettings, FrameRateBelowOneLoadsAsThirty) {
    for (int stored : {0, -5}) {
        SettingsFile file;
        file.store.setValue("GLBSET/FPS", stored);
        EXPECT_EQ(LoadDialogSettings(file.store).fps, 30) << stored;
    }
}

TEST(DialogSettings, LanguageIsStoredInItsOwnSection) {
    SettingsFile file;
    StoreLanguageChoice(file.store, kLanguageEnglish);
    EXPECT_EQ(ReadLanguageChoice(file.store), kLanguageEnglish);
    EXPECT_EQ(file.store.value("Language/language").toInt(), kLanguageEnglish);
    file.store.setValue("Settings/Resource", "Lang\\ClipvaneKor.dll");
    EXPECT_EQ(ReadResourceSetting(file.store), QStringLiteral("Lang\\ClipvaneKor.dll"));
}

} // namespace
