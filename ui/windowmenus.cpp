/*
 * Builds two popup menus on the stack and runs each with exec, which returns once the menu has
 * closed. A pick reaches the caller through the callback it passed, run from the item's triggered
 * signal; closing the menu without a pick calls nothing. The handlers hold their own copies of the
 * callback and its value.
 */
#include "ui/windowmenus.h"

#include "engine/base/filehelpers.h"
#include "engine/base/messageid.h"
#include "texts/languagechoice.h"
#include "texts/stringtable.h"
#include "widgets/aboutdlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>

void ShowLanguageMenu(QWidget* window, const QPoint& at, int current,
                      const std::function<void(int languageChoice)>& choose) {
    QMenu menu(window);
    menu.setObjectName(QStringLiteral("languageMenu"));
    for (const auto& [text, choice] : {std::pair{QStringLiteral("한국어"), kLanguageKorean},
                                       std::pair{QStringLiteral("English"), kLanguageEnglish}}) {
        QAction* item = menu.addAction(text);
        item->setCheckable(true);
        // A `current` that is neither language leaves both items unchecked.
        item->setChecked(current == choice);
        QObject::connect(item, &QAction::triggered, window,
                         [choose, choice = choice] { choose(choice); });
    }
    // The window menu of the platform cannot be extended here, so the about item lives here.
    const QString aboutText = StringText(MessageId::AboutMenuItem);
    // Without a text the separator is left out too, so the menu does not end in a bare line.
    if (!aboutText.isEmpty()) {
        menu.addSeparator();
        QAction* about = menu.addAction(aboutText);
        about->setObjectName(QStringLiteral("aboutAction"));
        QObject::connect(about, &QAction::triggered, window,
                         [window] { CAboutDlg(window).exec(); });
    }
    menu.exec(at);
}

void ShowRecentSourcesMenu(QWidget* window, const QPoint& at, const QStringList& sources,
                           const std::function<void(const QString& path)>& load) {
    QMenu menu(window);
    menu.setObjectName(QStringLiteral("recentSourcesMenu"));
    menu.setToolTipsVisible(true);
    // An empty list still gets one disabled item, so the menu opens and says why there is nothing
    // to pick.
    if (sources.isEmpty()) {
        menu.addAction(QCoreApplication::translate("CConvertDlg", "최근 소스 없음"))
            ->setEnabled(false);
    }
    for (const QString& path : sources) {
        QAction* item = menu.addAction(FileNameOfPath(path));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        QObject::connect(item, &QAction::triggered, window, [load, path] { load(path); });
    }
    menu.exec(at);
}
