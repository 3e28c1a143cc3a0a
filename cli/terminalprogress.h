#pragma once

#include "engine/base/progress.h"

#include <QTimer>

// Progress on a terminal: one line on standard error, redrawn in place; nothing at all when
// standard error is not a terminal.
class TerminalProgress final : public ProgressSink {
public:
    explicit TerminalProgress(QString label);
    ~TerminalProgress() override;

    void StartProgressCreep(int intervalMs) override;
    void SetProgress(int position, int ceiling) override;
    void StopProgressCreep() override;

    int Position() const { return position_; }

private:
    void Draw();

    QString label_;
    bool enabled_;
    bool drawn_ = false;
    int position_ = 0;
    int ceiling_ = 0;
    int lastPercent_ = -1;
    QTimer creep_;
};

// True when standard error is a terminal.
bool StandardErrorIsTerminal();
