/*
 * Works out which language the program starts in and loads the matching translation file.
 * ChooseLanguage turns the stored choice, the resource entry and the system language into a plan;
 * LoadLanguageLibrary then finds the plan's file and loads it into the caller's translator. An
 * empty library path is not an error but means that no file is needed. LoadLanguageResources runs
 * both steps in that order.
 */
#include "texts/languagechoice.h"

#include "engine/base/toolpaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Upper bound of a stored language; above it nothing counts as stored.
constexpr int kLargestStoredChoice = 8388607;

// For example, " Lang\ClipvaneKor.DLL " becomes "lang/clipvanekor.qm". Lowercasing comes first so
// that the suffix test also catches ".DLL".
QString Normalised(const QString& name) {
    QString n = name.trimmed().toLower();
    n.replace(u'\\', u'/');
    if (n.endsWith(QStringLiteral(".dll"))) {
        n.chop(4);
        n += QStringLiteral(".qm");
    }
    return n;
}

} // namespace

QString LibraryNamedBy(const QString& resourceSetting) {
    const QString n = Normalised(resourceSetting);
    for (const char* library : {kEnglishLibrary, kKoreanLibrary}) {
        if (n == QString::fromLatin1(library).toLower()) {
            // Returns the constant's own spelling, not the setting's: the path is used as a file
            // name, where case can matter, and PlanIsKorean compares it exactly.
            return QString::fromLatin1(library);
        }
    }
    return {};
}

LanguagePlan ChooseLanguage(int storedChoice, const QString& resourceSetting, bool systemIsKorean) {
    LanguagePlan plan{storedChoice, {}};
    if (storedChoice > kLargestStoredChoice) {
        plan.libraryPath = LibraryNamedBy(resourceSetting);
        if (plan.libraryPath.isEmpty()) {
            if (systemIsKorean) {
                plan.languageChoice = kLanguageKorean;
            } else {
                plan.libraryPath = QString::fromLatin1(kEnglishLibrary);
                plan.languageChoice = kLanguageEnglish;
            }
        }
    } else if (storedChoice != kLanguageKorean) {
        // Any other stored number up to the limit, negative ones included, ends here as English,
        // so 0, 5 and -1 all give kLanguageEnglish.
        plan.libraryPath = QString::fromLatin1(kEnglishLibrary);
        plan.languageChoice = kLanguageEnglish;
    }
    return plan;
}

bool SystemLanguageIsKorean() {
    const QStringList languages = QLocale::system().uiLanguages();
    // The list has the preferred interface language first. The system locale stands in only when
    // the list is empty.
    const QLocale first = languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
    return first.language() == QLocale::Korean;
}

bool PlanIsKorean(const LanguagePlan& plan) {
    return plan.libraryPath.isEmpty() || plan.libraryPath == QLatin1String(kKoreanLibrary);
}

QString LanguageLibraryFile(const QString& programFolder, const QString& libraryPath) {
    // The parts are joined without a separator, so programFolder must end with one.
    const QString beside = programFolder + libraryPath;
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    const QString installed = programFolder + QLatin1String(kInstalledShareFolder) + libraryPath;
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : beside;
}

Outcome LoadLanguageLibrary(const LanguagePlan& plan, const QString& programFolder,
                            QTranslator& translator) {
    if (plan.libraryPath.isEmpty()) {
        return Outcome::Success();
    }
    if (!translator.load(LanguageLibraryFile(programFolder, plan.libraryPath))) {
        return Outcome::Failure(QDir::toNativeSeparators(plan.libraryPath) +
                                QStringLiteral(" Load Error"));
    }
    return Outcome::Success();
}

Outcome LoadLanguageResources(int& languageChoice, const QString& resourceSetting,
                              bool systemIsKorean, const QString& programFolder,
                              QTranslator& translator) {
    const LanguagePlan plan = ChooseLanguage(languageChoice, resourceSetting, systemIsKorean);
    // Set before loading, so the caller has the planned language even when the library fails to
    // load.
    languageChoice = plan.languageChoice;
    return LoadLanguageLibrary(plan, programFolder, translator);
}

bool LoadQtTranslations(bool korean, QTranslator& translator) {
    return translator.load(korean ? QStringLiteral("qtbase_ko") : QStringLiteral("qtbase_en"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
