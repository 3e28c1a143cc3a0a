#pragma once

#include "texts/languagechoice.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <cstdio>

// A screenshot tool's language: Korean as the program is written, or English from the built
// program's Lang folder, with Qt's own texts to match; installed while the object lives.
class ShotLanguage {
public:
    explicit ShotLanguage(bool english) : english_(english) {
        if (english_) {
            if (!translator_.load(QStringLiteral(CLIPVANE_BIN_DIR "/Lang/ClipvaneEng.qm"))) {
                std::fprintf(stderr, "no English resources in %s/Lang\n", CLIPVANE_BIN_DIR);
                return;
            }
            QCoreApplication::installTranslator(&translator_);
        }
        LoadQtTranslations(!english_, qtTranslator_);
        QCoreApplication::installTranslator(&qtTranslator_);
        ready_ = true;
    }
    ~ShotLanguage() {
        QCoreApplication::removeTranslator(&qtTranslator_);
        QCoreApplication::removeTranslator(&translator_);
    }
    ShotLanguage(const ShotLanguage&) = delete;
    ShotLanguage& operator=(const ShotLanguage&) = delete;

    bool Ready() const { return ready_; }
    bool English() const { return english_; }

private:
    bool english_;
    bool ready_ = false;
    QTranslator translator_;
    QTranslator qtTranslator_;
};
