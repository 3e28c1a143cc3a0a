/*
 * Picks the installed font family a text is drawn in, falling back step by step when the wanted
 * one is missing. The lookups go to Qt's font database, which needs a running QGuiApplication, so
 * TextFontsAvailable has to be asked first, as TextClip does.
 */
#include "engine/text/textfont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

constexpr const char* kPreferredFamily = "NanumGothic";

// The installed family spelled as the database spells it; empty when none matches.
QString InstalledFamily(const QString& wanted) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return {};
}

} // namespace

bool TextFontsAvailable() {
    // qobject_cast gives null both for no application at all and for a plain QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString DefaultTextFamily() {
    if (const QString nanum = InstalledFamily(QLatin1String(kPreferredFamily)); !nanum.isEmpty()) {
        return nanum;
    }
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    if (!korean.isEmpty()) {
        return korean.front();
    }
    return QGuiApplication::font().family();
}

TextFamilyChoice ChooseTextFamily(const QString& wanted) {
    if (wanted.trimmed().isEmpty()) {
        return {DefaultTextFamily(), {}};
    }
    if (const QString installed = InstalledFamily(wanted.trimmed()); !installed.isEmpty()) {
        return {installed, {}};
    }
    const QString fallback = DefaultTextFamily();
    // Both values go into one arg() call, so that a "%2" inside the wanted name is not itself
    // replaced.
    return {fallback, QStringLiteral("the font \"%1\" is not installed; %2 is used instead")
                          .arg(wanted.trimmed(), fallback)};
}
