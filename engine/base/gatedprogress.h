#pragma once

#include "engine/base/progress.h"

#include <functional>
#include <utility>

// A job's progress, passed on, then told to `gate` stage by stage: the seam at which a test
// holds a job in the stage it wants. Without a gate it only passes the progress on.
class GatedProgress final : public ProgressSink {
public:
    using Gate = std::function<void(ProgressStage stage)>;

    GatedProgress(ProgressSink& sink, Gate gate) : sink_(sink), gate_(std::move(gate)) {}
    void StartProgressCreep(int intervalMs) override { sink_.StartProgressCreep(intervalMs); }
    void SetProgress(int position, int ceiling) override { sink_.SetProgress(position, ceiling); }
    void StopProgressCreep() override { sink_.StopProgressCreep(); }
    void SetStage(ProgressStage stage, int percent) override {
        sink_.SetStage(stage, percent);
        if (gate_) {
            gate_(stage);
        }
    }

private:
    ProgressSink& sink_;
    Gate gate_;
};
