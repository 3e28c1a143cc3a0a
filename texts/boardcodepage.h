#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

// The 8-bit code page in which the board reads the file names of quadd.qcm.
enum class BoardCodePage {
    Korean949,   // CP949, with the Korean resources
    Western1252, // Windows-1252, with the English ones
};

// "CP949" or "CP1252", for messages.
QString BoardCodePageName(BoardCodePage codePage);

// The code page that goes with the language resources: Korean gives CP949, English 1252.
BoardCodePage BoardCodePageForLanguage(bool koreanResources);

// The code page in force: "GLBSET"/"BOARDCP" when it holds 949 or 1252, otherwise the one of the
// language resources in force.
BoardCodePage BoardCodePageFromSettings(const QSettings& settings, bool koreanResources);

// Whether start-up puts the Korean resources in force with these settings (the stored language,
// else "Settings"/"Resource", else the system language).
bool KoreanResourcesChosen(QSettings& settings);

// `text` in the code page. False when a character has no code there (nothing is substituted),
// or when the conversion cannot run at all: then `unavailable`, when given, receives the system's
// reason (and stays empty otherwise).
bool EncodeForBoard(const QString& text, BoardCodePage codePage, QByteArray* bytes,
                    QString* unavailable = nullptr);

// `name` with each character the code page cannot take replaced by '_': a name the board can
// read. `name` as it is when the conversion cannot run.
QString BoardReadableName(const QString& name, BoardCodePage codePage);

// `bytes` read in the code page; undecodable bytes become U+FFFD. Empty when the conversion
// cannot run; then `unavailable`, when given, receives the system's reason.
QString DecodeFromBoard(const QByteArray& bytes, BoardCodePage codePage,
                        QString* unavailable = nullptr);

// BoardCodePageFromSettings with the language that these settings put in force.
BoardCodePage BoardCodePageInForce(QSettings& settings);
