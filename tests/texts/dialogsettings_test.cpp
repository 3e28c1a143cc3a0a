/*
 * Checks how the dialog's settings, the language choice and the resource entry travel between
 * memory and a QSettings store. The tests work on a fresh SettingsFile and go in one of two
 * directions: they plant raw entries and load them, or save values and inspect the raw entries.
 * That pins the stored names and numbers as well as the loaded values. The cases cover an empty
 * store, a full round trip, numbers outside the accepted range and the mapping from stored modes
 * to board formats.
 */
#include "engine/board/formattable.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"

#include "tempfolder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// A settings file of its own per test, never the user's.
struct SettingsFile {
    // Members are initialised in declaration order, so the folder has to stand before the store
    // that takes its path from it. Destruction runs in reverse, so QSettings writes its last
    // changes while the folder object still exists.
    TempFolder folder;
    QSettings store{folder.File("Clipvane.conf"), QSettings::IniFormat};
};

TEST(DialogSettings, MissingEntriesTakeDefaults) {
    SettingsFile file;
    const DialogSettings s = LoadDialogSettings(file.store);
    EXPECT_EQ(s.job.modulesAcross, 8);
    EXPECT_EQ(s.job.modulesDown, 4);
    EXPECT_EQ(s.job.fps, 30);
    EXPECT_EQ(s.job.moduleWidth, 16u);
    EXPECT_EQ(s.job.moduleHeight, 16u);
    EXPECT_EQ(s.lastSourceFolder, DefaultSettingsFolder());
    EXPECT_EQ(s.lastOutputFolder, DefaultSettingsFolder());
    EXPECT_EQ(s.stillFormat, BoardFormat::Qia);
    EXPECT_EQ(s.movieFormat, BoardFormat::Qmb2);
    EXPECT_EQ(s.highQuality, 0);
    EXPECT_EQ(s.job.filter.level, 0);
    EXPECT_FALSE(s.job.filter.enabled);
    // An absent language reads as a marker value of its own, so a caller can tell "never chosen"
    // from a stored choice.
    EXPECT_EQ(ReadLanguageChoice(file.store), kNoLanguageStored);
    EXPECT_TRUE(ReadResourceSetting(file.store).isEmpty());
}

TEST(DialogSettings, RoundTripKeepsEveryValue) {
    SettingsFile file;
    DialogSettings s;
    // The numbers, formats and flags all differ from the defaults checked above (12 against 8, 25
    // against 30, Qib against Qia), so a field that saving or loading drops comes back as its
    // default and fails here.
    s.job.modulesAcross = 12;
    s.job.modulesDown = 3;
    s.job.fps = 25;
    s.job.moduleWidth = 32;
    s.job.moduleHeight = 8;
    s.lastSourceFolder = QStringLiteral("/media/clips");
    s.lastOutputFolder = QStringLiteral("/media/out put");
    s.stillFormat = BoardFormat::Qib;
    s.movieFormat = BoardFormat::Qmc1; // stays in force: the container's second variant
    s.highQuality = 1;
    s.job.filter.level = 40;
    s.job.filter.enabled = true;
    SaveDialogSettings(file.store, s);

    const DialogSettings back = LoadDialogSettings(file.store);
    EXPECT_EQ(back.job.modulesAcross, 12);
    EXPECT_EQ(back.job.modulesDown, 3);
    EXPECT_EQ(back.job.fps, 25);
    EXPECT_EQ(back.job.moduleWidth, 32u);
    EXPECT_EQ(back.job.moduleHeight, 8u);
    EXPECT_EQ(back.lastSourceFolder, s.lastSourceFolder);
    EXPECT_EQ(back.lastOutputFolder, s.lastOutputFolder);
    EXPECT_EQ(back.stillFormat, BoardFormat::Qib);
    EXPECT_EQ(back.movieFormat, BoardFormat::Qmc1);
    EXPECT_EQ(back.highQuality, 1);
    EXPECT_EQ(back.job.filter.level, 40);
    EXPECT_TRUE(back.job.filter.enabled);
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
    // The names are collected so that the whole section can be compared below: an entry missing
    // from the section fails, and so does one too many.
    QStringList keys;
    for (const auto& entry : stored) {
        keys << QString::fromLatin1(entry.key);
        // Comparing as text makes the check independent of whether the store returns a number or a
        // string. It also fixes the written form: a flag stored as a bool would read "true" and
        // not "1".
        EXPECT_EQ(file.store.value(QStringLiteral("GLBSET/") + entry.key).toString(),
                  entry.value.toString())
            << entry.key;
    }
    // childKeys lists the entries directly under the current group, so the group is entered for
    // this call and left again before other keys are used.
    file.store.beginGroup("GLBSET");
    QStringList written = file.store.childKeys();
    file.store.endGroup();
    // The table's order and the store's order need not agree, so both lists are sorted before the
    // comparison.
    keys.sort();
    written.sort();
    EXPECT_EQ(written, keys);
}

TEST(DialogSettings, ModuleSizeZeroBecomesSixteenOnLoadAndSave) {
    SettingsFile file;
    file.store.setValue("GLBSET/MODW", 0);
    file.store.setValue("GLBSET/MODH", 0);
    DialogSettings s = LoadDialogSettings(file.store);
    EXPECT_EQ(s.job.moduleWidth, 16u);
    EXPECT_EQ(s.job.moduleHeight, 16u);

    s.job.moduleWidth = 0;
    s.job.moduleHeight = 0;
    SaveDialogSettings(file.store, s);
    // Saving corrects the caller's own struct as well as the store: the 0 set above is 16 here
    // without a reload.
    EXPECT_EQ(s.job.moduleWidth, 16u);
    EXPECT_EQ(file.store.value("GLBSET/MODW").toInt(), 16);
    EXPECT_EQ(file.store.value("GLBSET/MODH").toInt(), 16);
}

TEST(DialogSettings, FrameRateBelowOneLoadsAsThirty) {
    // 0 is the nearest value below the limit and -5 a negative one. Each gets its own store, so
    // the second load cannot see the first entry.
    for (int stored : {0, -5}) {
        SettingsFile file;
        file.store.setValue("GLBSET/FPS", stored);
        EXPECT_EQ(LoadDialogSettings(file.store).job.fps, 30) << stored;
    }
}

TEST(DialogSettings, FormatModesPickTheFormatAndOnlyMovieModeZeroIsQmb2) {
    const struct {
        const char* key;
        int stored;
        BoardFormat format;
        const char* extension;
    } cases[] = {
        {"IMGMODE", 1, BoardFormat::Qib, ".qib"},   {"IMGMODE", 7, BoardFormat::Qib, ".qib"},
        {"IMGMODE", -1, BoardFormat::Qib, ".qib"},  {"IMGMODE", 0, BoardFormat::Qia, ".qia"},
        {"MOVMODE", 1, BoardFormat::Qma, ".qma"},   {"MOVMODE", 2, BoardFormat::Qmd, ".qmd"},
        {"MOVMODE", 0, BoardFormat::Qmb2, ".qmb"},  {"MOVMODE", 3, BoardFormat::Qmc1, ".qmb"},
        {"MOVMODE", 4, BoardFormat::Qmc1, ".qmb"},  {"MOVMODE", -1, BoardFormat::Qmc1, ".qmb"},
        {"MOVMODE", -5, BoardFormat::Qmc1, ".qmb"},
    };
    for (const auto& c : cases) {
        SettingsFile file;
        file.store.setValue(QStringLiteral("GLBSET/") + c.key, c.stored);
        const DialogSettings s = LoadDialogSettings(file.store);
        // The key is a plain char pointer, so it is wrapped to compare the characters and not the
        // addresses.
        const bool still = QLatin1String(c.key) == QLatin1String("IMGMODE");
        const BoardFormat format = still ? s.stillFormat : s.movieFormat;
        EXPECT_EQ(format, c.format) << c.key << " " << c.stored;
        // Qmb2 and Qmc1 share ".qmb", so the extension alone could not tell modes 0 and 3 apart;
        // the format is compared as well.
        EXPECT_STREQ(InfoOf(format).extension, c.extension) << c.key << " " << c.stored;
        EXPECT_EQ(s.job.format, s.movieFormat); // the dialog comes up without a source
    }
}

TEST(DialogSettings, LanguageIsStoredInItsOwnSection) {
    SettingsFile file;
    StoreLanguageChoice(file.store, kLanguageEnglish);
    EXPECT_EQ(ReadLanguageChoice(file.store), kLanguageEnglish);
    EXPECT_EQ(file.store.value("Language/language").toInt(), kLanguageEnglish);
    // The C++ escape stands for one backslash, and the path has to come back with that one
    // backslash unchanged.
    file.store.setValue("Settings/Resource", "Lang\\ClipvaneKor.dll");
    EXPECT_EQ(ReadResourceSetting(file.store), QStringLiteral("Lang\\ClipvaneKor.dll"));
}

} // namespace
