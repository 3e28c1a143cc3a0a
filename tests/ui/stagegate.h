#pragma once

#include "ui/convertjobcontroller.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

// Holds the next conversion of `jobs` at its first stage until `held` is released (30 s at the
// most); the stages after it pass.
inline void HoldFirstStage(ConvertJobController& jobs, std::shared_ptr<QSemaphore> held) {
    auto once = std::make_shared<std::atomic<bool>>(true);
    jobs.SetStageGate([held = std::move(held), once](ProgressStage) {
        if (once->exchange(false)) {
            held->tryAcquire(1, 30000);
        }
    });
}
