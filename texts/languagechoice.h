#pragma once

#include "engine/base/outcome.h"

#include <QString>

class QTranslator;

// Values of languageChoice.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageKorean = 1;
inline constexpr int kNoLanguageStored = 16777215;

// The language resources, relative to the program folder. Korean is the program's own
// language; its file is loaded only when the "Settings"/"Resource" entry names it.
inline constexpr char kEnglishLibrary[] = "Lang/ClipvaneEng.qm";
inline constexpr char kKoreanLibrary[] = "Lang/ClipvaneKor.qm";

// What start-up installs: the language in force and the library to load (empty: none).
struct LanguagePlan {
    int languageChoice = kNoLanguageStored;
    QString libraryPath;
};

// The library named by a "Settings"/"Resource" entry, compared without regard to case, with
// either separator, as .qm or as the older .dll name; empty when it names neither library.
QString LibraryNamedBy(const QString& resourceSetting);

// Decides the language from the stored choice. With none stored the "Resource" entry decides,
// then the system language (Korean, else English).
LanguagePlan ChooseLanguage(int storedChoice, const QString& resourceSetting, bool systemIsKorean);

// True when the system's user interface language is Korean.
bool SystemLanguageIsKorean();

// True when the plan leaves the program in Korean (its own texts or the Korean library).
bool PlanIsKorean(const LanguagePlan& plan);

// Where a language library is: beside the program (a build or portable folder) when it is there,
// else in the installed share folder; the first of the two when neither holds it.
QString LanguageLibraryFile(const QString& programFolder, const QString& libraryPath);

// Loads the plan's library from `programFolder` into `translator` (nothing to do without one).
// The caller installs the translator. On failure the detail is the message for the operator:
// the library path followed by " Load Error".
Outcome LoadLanguageLibrary(const LanguagePlan& plan, const QString& programFolder,
                            QTranslator& translator);

// ChooseLanguage, then LoadLanguageLibrary; `languageChoice` is rewritten with the language in
// force.
Outcome LoadLanguageResources(int& languageChoice, const QString& resourceSetting,
                              bool systemIsKorean, const QString& programFolder,
                              QTranslator& translator);

// Loads Qt's own translations (standard buttons, file dialogs). False when the platform has
// none for the language; Qt's built-in English texts are shown then.
bool LoadQtTranslations(bool korean, QTranslator& translator);
