/*
 * Checks how the program settles on a language and finds the library for it. ChooseLanguage turns
 * the stored number, the resource setting and the system language into a choice and a library
 * path; it is tested as a plain table without files. LoadLanguageResources is tested with folders
 * on disk: it updates the choice through its first argument and fills a translator.
 * LanguageLibraryFile decides between the program's own folder and the installed share folder. The
 * source texts are Korean, so that language works with no library at all.
 */
#include "texts/languagechoice.h"
#include "texts/stringtable.h"

#include "tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

const QString kEng = QString::fromLatin1(kEnglishLibrary);
const QString kKor = QString::fromLatin1(kKoreanLibrary);

// The stored number, the resource and the system flag go in; `choice` and `library` are the
// expected plan. An empty library means that nothing is to be loaded.
struct ChoiceCase {
    const char* name;
    int stored;
    const char* resource;
    bool systemKorean;
    int choice;
    QString library;
};

// A stored number wins over the resource, and the resource over the system. A resource match
// ignores case, slash direction and extension, and leaves the choice at kNoLanguageStored. An
// unknown name such as Lang\ClipvaneFra.dll falls through to the system language. The limit for
// stored numbers lies at 8388607: one more counts as none stored, so the Korean system decides.
TEST(ChooseLanguage, FollowsStoredChoiceThenResourceThenSystem) {
    const ChoiceCase cases[] = {
        {"first start on a Korean system", kNoLanguageStored, "", true, kLanguageKorean, {}},
        {"first start elsewhere", kNoLanguageStored, "", false, kLanguageEnglish, kEng},
        {"resource names Korean in capitals", kNoLanguageStored, "LANG\\CLIPVANEKOR.DLL", false,
         kNoLanguageStored, kKor},
        {"resource names English with slash", kNoLanguageStored, "lang/clipvaneeng.qm", true,
         kNoLanguageStored, kEng},
        {"resource names another file",
         kNoLanguageStored,
         "Lang\\ClipvaneFra.dll",
         true,
         kLanguageKorean,
         {}},
        {"stored Korean", kLanguageKorean, "Lang\\ClipvaneEng.dll", false, kLanguageKorean, {}},
        {"stored English", kLanguageEnglish, "", true, kLanguageEnglish, kEng},
        {"stored 5 is English", 5, "", true, kLanguageEnglish, kEng},
        {"negative is English", -3, "", true, kLanguageEnglish, kEng},
        {"largest stored value is English", 8388607, "", true, kLanguageEnglish, kEng},
        {"above it counts as none stored", 8388608, "", true, kLanguageKorean, {}},
    };
    for (const ChoiceCase& c : cases) {
        const LanguagePlan plan =
            ChooseLanguage(c.stored, QString::fromUtf8(c.resource), c.systemKorean);
        EXPECT_EQ(plan.languageChoice, c.choice) << c.name;
        EXPECT_EQ(plan.libraryPath, c.library) << c.name;
    }
}

// A program folder with the built language files in Lang/.
QString ProgramFolderWithLanguages(const TempFolder& folder) {
    // QFile::copy does not create folders, so Lang has to exist before the copies.
    QDir().mkpath(folder.File("Lang"));
    for (const char* name : {"ClipvaneEng.qm", "ClipvaneKor.qm"}) {
        const QString from = QStringLiteral(CLIPVANE_BIN_DIR "/Lang/") + QLatin1String(name);
        EXPECT_TRUE(QFile::copy(from, folder.File(QStringLiteral("Lang/") + QLatin1String(name))))
            << qPrintable(from);
    }
    return folder.Path();
}

TEST(LoadLanguageResources, EnglishTranslatesEveryStringTableEntry) {
    TempFolder folder;
    const QString program = ProgramFolderWithLanguages(folder);
    int choice = kLanguageEnglish;
    QTranslator translator;
    const Outcome loaded = LoadLanguageResources(choice, QString(), false, program, translator);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.detail);
    EXPECT_EQ(choice, kLanguageEnglish);

    // StringText is expected to go through the application's translators, so the loaded one has to
    // be installed before the texts are read.
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(StringText(MessageId::SourceMissing),
              QStringLiteral("The source movie file does not exist.\t"));
    // Walks the whole id range and skips the ids without a source text, so a string added within
    // 100 to 199 is covered without a change here.
    for (int id = 100; id < 200; ++id) {
        const QString korean = QString::fromUtf8(StringSource(static_cast<MessageId>(id)));
        if (korean.isEmpty()) {
            continue;
        }
        const QString english = StringText(static_cast<MessageId>(id));
        EXPECT_FALSE(english.isEmpty()) << id;
        // A text without a translation comes back as its Korean source, so a single Hangul
        // character gives it away.
        for (QChar c : english) {
            EXPECT_FALSE(c.script() == QChar::Script_Hangul)
                << "string " << id << " is not translated: " << qPrintable(english);
        }
        // The message texts keep their closing tab in every language.
        EXPECT_EQ(korean.endsWith(u'\t'), english.endsWith(u'\t')) << id;
    }
    // The translator acts on the whole application; taking it out gives later tests in the same
    // process the source texts again.
    QCoreApplication::removeTranslator(&translator);
}

TEST(LoadLanguageResources, KoreanLibraryNamedByResourceLoadsAndKeepsKoreanTexts) {
    TempFolder folder;
    const QString program = ProgramFolderWithLanguages(folder);
    int choice = kNoLanguageStored;
    QTranslator translator;
    // The setting selects a library and is not opened as a path: the folder holds ClipvaneKor.qm,
    // and no file with the extension DLL.
    ASSERT_TRUE(LoadLanguageResources(choice, QStringLiteral("lang\\clipvanekor.DLL"), false,
                                      program, translator)
                    .ok);
    EXPECT_EQ(choice, kNoLanguageStored);
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(StringText(MessageId::SourceMissing),
              QString::fromUtf8(StringSource(MessageId::SourceMissing)));
    QCoreApplication::removeTranslator(&translator);
}

// The choice becomes English although loading fails, because it follows from the missing entry and
// the non-Korean system. The message names the library relative to the program folder, with the
// separators of the platform.
TEST(LoadLanguageResources, MissingLibraryGivesLoadErrorMessage) {
    TempFolder folder; // no Lang/ here
    int choice = kNoLanguageStored;
    QTranslator translator;
    const Outcome loaded =
        LoadLanguageResources(choice, QString(), false, folder.Path(), translator);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.detail, QDir::toNativeSeparators(QStringLiteral("Lang/ClipvaneEng.qm")) +
                                 QStringLiteral(" Load Error"));
    EXPECT_EQ(choice, kLanguageEnglish);
}

// With no Lang folder present, an attempt to load would fail, so success together with an empty
// translator shows that none was made.
TEST(LoadLanguageResources, KoreanNeedsNoLibrary) {
    TempFolder folder; // nothing to load from
    int choice = kLanguageKorean;
    QTranslator translator;
    EXPECT_TRUE(LoadLanguageResources(choice, QString(), false, folder.Path(), translator).ok);
    EXPECT_TRUE(translator.isEmpty());
}

TEST(LanguageLibraryFile, BesideTheProgramFirstThenTheInstalledShareFolder) {
    struct Case {
        const char* name;
        bool beside;
        bool installed;
        const char* found; // relative to the temporary folder
    };
    const Case cases[] = {
        {"build tree", true, false, "bin/Lang/ClipvaneEng.qm"},
        {"installed", false, true, "share/clipvane/Lang/ClipvaneEng.qm"},
        {"both: the program's own copy wins", true, true, "bin/Lang/ClipvaneEng.qm"},
        {"neither: the build-tree name, for the error", false, false, "bin/Lang/ClipvaneEng.qm"},
    };
    for (const Case& c : cases) {
        TempFolder root;
        // Both folders exist in all four cases, so it is the file and not its folder that decides.
        QDir().mkpath(root.File("bin/Lang"));
        QDir().mkpath(root.File("share/clipvane/Lang"));
        if (c.beside) {
            root.Write("bin/Lang/ClipvaneEng.qm", "x");
        }
        if (c.installed) {
            root.Write("share/clipvane/Lang/ClipvaneEng.qm", "x");
        }
        // The paths are compared as text, so the share folder has to come back without a "bin/.."
        // step in it. With neither file present the result is still a path, which the load error
        // can name.
        EXPECT_EQ(LanguageLibraryFile(root.File("bin/"), kEng), root.File(c.found)) << c.name;
    }
}

TEST(LoadLanguageResources, InstalledProgramLoadsEnglishFromTheShareFolder) {
    TempFolder root;
    TempFolder built;
    ProgramFolderWithLanguages(built);
    QDir().mkpath(root.File("bin"));
    QDir().mkpath(root.File("share/clipvane"));
    // Moves the whole Lang folder. Its new parent must exist and the target itself must not, which
    // is why just share/clipvane is created above. The bin folder has no Lang, so English can come
    // from the share folder alone.
    ASSERT_TRUE(QDir().rename(built.File("Lang"), root.File("share/clipvane/Lang")));
    int choice = kLanguageEnglish;
    QTranslator translator;
    const Outcome loaded =
        LoadLanguageResources(choice, QString(), false, root.File("bin/"), translator);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.detail);
    EXPECT_FALSE(translator.isEmpty());
}

} // namespace
