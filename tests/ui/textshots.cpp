// Screenshots of the Text dialog for docs/, in Korean and in English: the dialog with a
// scrolling Hangul and Latin message on a 128 x 32 board, and the converter window with the
// text as its source. Run under a display server (xvfb-run) or offscreen:
//   clipvane_text_screenshots OUTPUT_FOLDER
#include "tests/support/shotdemo.h"
#include "tests/support/shotlanguage.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/textsettings.h"
#include "ui/convertdlg.h"
#include "ui/textdlg.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Used for both shots: passed straight to the dialog, and stored in the settings for the converter
// window.
TextDesign Sample() {
    TextDesign design;
    design.message = QStringLiteral("오늘만 SALE 50 %");
    design.color = qRgb(255, 204, 0);
    design.outline = 1;
    design.outlineColor = qRgb(200, 0, 0);
    design.motion = TextMotion::ScrollLeft;
    design.speed = 40;
    return design;
}

// Makes both pictures for one language. False means that the language was not ready or that a
// picture could not be saved; a failed first picture does not stop the second.
bool Shoot(const QString& language, const QString& outFolder, const QString& workFolder) {
    const bool english = language == QLatin1String("en");
    const ShotLanguage shotLanguage(english);
    if (!shotLanguage.Ready()) {
        return false;
    }
    bool ok = true;
    {
        CTextDlg dialog(Sample(), QSize(128, 32), QSize(16, 16), 30);
        dialog.show();
        // Runs the event loop for 300 ms so the window is laid out and painted before it is
        // grabbed.
        QTest::qWait(300);
        ok = dialog.grab().save(outFolder + QStringLiteral("/textdlg-%1.png").arg(language)) && ok;
    }
    {
        ToolPaths paths = ResolveToolPaths(workFolder, workFolder);
        PrepareWorkFolders(paths);
        MediaInfo media;
        int languageChoice = english ? kLanguageEnglish : kLanguageKorean;
        ScriptedPrompts prompts;
        // Must come before ChooseText: its dialog opens with the last stored text, so accepting it
        // unchanged makes the sample the source.
        StoreTextDesign(*OpenClipvaneSettings(), Sample());
        CConvertDlg window(paths, media, languageChoice, prompts);
        window.show();
        QTimer accept;
        // ChooseText blocks in its modal dialog, whose event loop still serves this timer. Every
        // 20 ms it looks for the dialog; the cast gives null until the dialog is up. The timer
        // stops before accepting, so it acts once.
        QObject::connect(&accept, &QTimer::timeout, [&accept] {
            if (auto* text = qobject_cast<CTextDlg*>(QApplication::activeModalWidget())) {
                accept.stop();
                text->accept();
            }
        });
        accept.start(20);
        window.ChooseText();
        QTest::qWait(300);
        ok = window.grab().save(outFolder +
                                QStringLiteral("/convertdlg-%1-text.png").arg(language)) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return RunShotsInDemoFolder(argc, argv, "clipvane_text_screenshots",
                                QStringLiteral("clipvane-text-demo"), Shoot);
}
