/*
 * Settles which 8-bit code page the board's file names use and makes names fit it. A stored 949 or
 * 1252 wins; otherwise the language resources decide, and BoardCodePageInForce joins both steps
 * from one settings store. Names are then tested through EncodeForBoard, which does the actual
 * conversion.
 */
#include "texts/boardcodepage.h"

#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"

#include <QSettings>

QString BoardCodePageName(BoardCodePage codePage) {
    return codePage == BoardCodePage::Korean949 ? QStringLiteral("CP949")
                                                : QStringLiteral("CP1252");
}

BoardCodePage BoardCodePageForLanguage(bool koreanResources) {
    return koreanResources ? BoardCodePage::Korean949 : BoardCodePage::Western1252;
}

BoardCodePage BoardCodePageFromSettings(const QSettings& settings, bool koreanResources) {
    bool ok = false;
    // A missing or non-numeric entry leaves `ok` false, so it falls through to the language just
    // as an unknown number does.
    const int stored = settings.value(QStringLiteral("GLBSET/BOARDCP")).toInt(&ok);
    if (ok && stored == 949) {
        return BoardCodePage::Korean949;
    }
    if (ok && stored == 1252) {
        return BoardCodePage::Western1252;
    }
    return BoardCodePageForLanguage(koreanResources);
}

bool KoreanResourcesChosen(QSettings& settings) {
    return PlanIsKorean(ChooseLanguage(ReadLanguageChoice(settings), ReadResourceSetting(settings),
                                       SystemLanguageIsKorean()));
}

QString BoardReadableName(const QString& name, BoardCodePage codePage) {
    QByteArray bytes;
    QString unavailable;
    // Failure with an empty reason means that some character has no code; only then is the name
    // rebuilt.
    if (EncodeForBoard(name, codePage, &bytes, &unavailable) || !unavailable.isEmpty()) {
        return name;
    }
    QString readable;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A character outside the first plane is one pair of UTF-16 units.
        const qsizetype length = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(i, length);
        readable += EncodeForBoard(character, codePage, &bytes) ? character : QStringLiteral("_");
        // Skips the second unit of a pair, so "A", an emoji and "B" give "A_B" with one
        // underscore.
        i += length - 1;
    }
    return readable;
}

BoardCodePage BoardCodePageInForce(QSettings& settings) {
    return BoardCodePageFromSettings(settings, KoreanResourcesChosen(settings));
}
