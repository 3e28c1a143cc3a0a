#pragma once

#include "engine/base/progress.h"

#include <QObject>
#include <QTimer>

class QProgressBar;

// The converter window's progress bar: it creeps by one toward the ceiling the job sets, rests
// there until a new ceiling comes, and shows the running stage with its own percentage.
class ProgressCreep final : public QObject, public ProgressSink {
    Q_OBJECT
public:
    explicit ProgressCreep(QProgressBar* bar, QObject* parent = nullptr);

    void StartProgressCreep(int intervalMs) override;
    void SetProgress(int position, int ceiling) override;
    void StopProgressCreep() override;
    void SetStage(ProgressStage stage, int percent) override;
    // No stage on the bar (a job starting).
    void ClearStage();

private:
    void Tick();
    void ResumeBelowCeiling();

    QProgressBar* bar_;
    QTimer timer_;
    int ceiling_ = 0;
    bool creeping_ = false; // between StartProgressCreep and StopProgressCreep
};
