/*
 * Checks which of two code pages, Korean 949 or Western 1252, is picked from the settings, and how
 * text turns into bytes of that page and back. The choice is tested twice: once with the language
 * handed in, once with it read from the stored settings. The conversion is tested against fixed
 * bytes and then reversed.
 */
#include "texts/boardcodepage.h"

#include "tempfolder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

TEST(UsbBoardCodePage, FollowsTheLanguageUnlessTheSettingNamesOne) {
    TempFolder t;
    QSettings settings(t.File("s.ini"), QSettings::IniFormat);
    // The language decides when nothing is stored, and also when the value is neither page: 437
    // with Korean gives 949, "x" without Korean gives 1252. The text "1252" must count like the
    // number, since an INI file hands its values back as text.
    const struct {
        QVariant stored;
        bool korean;
        BoardCodePage expected;
    } cases[] = {
        {{}, true, BoardCodePage::Korean949},       {{}, false, BoardCodePage::Western1252},
        {949, false, BoardCodePage::Korean949},     {1252, true, BoardCodePage::Western1252},
        {"1252", true, BoardCodePage::Western1252}, {437, true, BoardCodePage::Korean949},
        {"x", false, BoardCodePage::Western1252},
    };
    for (const auto& c : cases) {
        if (c.stored.isValid()) {
            settings.setValue("GLBSET/BOARDCP", c.stored);
        } else {
            // All rows share one settings object, so a row without a value has to clear what an
            // earlier row may have left.
            settings.remove("GLBSET/BOARDCP");
        }
        EXPECT_EQ(BoardCodePageFromSettings(settings, c.korean), c.expected)
            << qPrintable(c.stored.toString()) << ' ' << c.korean;
    }
}

TEST(UsbBoardCodePage, TheStoredLanguageDecides) {
    TempFolder t;
    QSettings settings(t.File("s.ini"), QSettings::IniFormat);
    settings.setValue("Language/language", 1);
    EXPECT_EQ(BoardCodePageInForce(settings), BoardCodePage::Korean949);
    settings.setValue("Language/language", 0);
    EXPECT_EQ(BoardCodePageInForce(settings), BoardCodePage::Western1252);
    settings.setValue("Language/language", 5);
    EXPECT_EQ(BoardCodePageInForce(settings), BoardCodePage::Western1252);
    // With the number gone, only the resource path is left to tell the language.
    settings.remove("Language/language");
    settings.setValue("Settings/Resource", "lang\\CLIPVANEKOR.dll");
    EXPECT_EQ(BoardCodePageInForce(settings), BoardCodePage::Korean949);
}

// A character the page lacks refuses the whole text instead of being replaced: é exists in 1252
// (e9) but not in 949, while € exists in both, as 80 and as a2e6.
TEST(UsbBoardCodePage, EncodesOnlyWhatTheCodePageHolds) {
    const struct {
        const char* text;
        BoardCodePage codePage;
        const char* hex; // nullptr: refused
    } cases[] = {
        {"a.qmb", BoardCodePage::Korean949, "612e716d62"},
        {"영상.qmb", BoardCodePage::Korean949, "bfb5bbf32e716d62"},
        {"€", BoardCodePage::Korean949, "a2e6"},
        {"café", BoardCodePage::Korean949, nullptr},
        {"café€", BoardCodePage::Western1252, "636166e980"},
        {"영상", BoardCodePage::Western1252, nullptr},
        {"中", BoardCodePage::Western1252, nullptr},
    };
    for (const auto& c : cases) {
        QByteArray bytes;
        const bool ok = EncodeForBoard(QString::fromUtf8(c.text), c.codePage, &bytes);
        EXPECT_EQ(ok, c.hex != nullptr) << c.text;
        if (c.hex) {
            EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.text;
            EXPECT_EQ(DecodeFromBoard(bytes, c.codePage), QString::fromUtf8(c.text)) << c.text;
        }
    }
    // Half a surrogate pair is no character. It is built from a QChar because the table's UTF-8
    // texts cannot carry one.
    QByteArray lone;
    EXPECT_FALSE(EncodeForBoard(QString(QChar(0xD800)), BoardCodePage::Korean949, &lone));
}

} // namespace
