/*
 * Draws a bar from positions on a scale of 0 to 1000. SetProgress jumps to a position and sets a
 * ceiling, towards which the timer then creeps one step a tick. Both end in Draw, which prints
 * only on a terminal and when the whole percentage has changed.
 */
#include "cli/terminalprogress.h"

#include <cstdio>

TerminalProgress::TerminalProgress(QString label)
    : label_(std::move(label)), enabled_(StandardErrorIsTerminal()) {
    QObject::connect(&creep_, &QTimer::timeout, [this] {
        if (position_ < ceiling_) {
            ++position_;
            Draw();
        }
    });
}

TerminalProgress::~TerminalProgress() {
    if (drawn_) {
        std::fputs("\n", stderr);
    }
}

void TerminalProgress::StartProgressCreep(int intervalMs) {
    creep_.start(intervalMs);
}

void TerminalProgress::SetProgress(int position, int ceiling) {
    ceiling_ = ceiling;
    position_ = position;
    Draw();
}

void TerminalProgress::StopProgressCreep() {
    creep_.stop();
}

void TerminalProgress::Draw() {
    if (!enabled_) {
        return;
    }
    const int percent = qBound(0, position_ / 10, 100);
    if (percent == lastPercent_) {
        return;
    }
    lastPercent_ = percent;
    // The bar has 30 cells: position 455 gives 45 percent and 13 filled cells.
    const int filled = percent * 30 / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", qPrintable(label_),
                 QByteArray(filled, '#').constData(), QByteArray(30 - filled, ' ').constData(),
                 percent);
    std::fflush(stderr);
    drawn_ = true;
}
