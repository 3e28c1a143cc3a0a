/*
 * Begins a tool run in its own work folder and later gives it to a writer whose arguments match
 * exactly, in order. The folder is not handed over with the launch, so this object must outlive
 * the use of its files.
 */
#include "engine/writers/earlyrun.h"

#include <QDir>

EarlyRun::EarlyRun(const ToolPaths& paths, const QString& prefix, const StopToken& stop,
                   bool readsLines,
                   const std::function<bool(ToolLaunch& launch, const QString& folder)>& start) {
    if (paths.clipTempFolder.isEmpty() || !QDir().mkpath(paths.clipTempFolder)) {
        return;
    }
    folder_.emplace(paths.clipTempFolder, prefix);
    if (!folder_->IsValid()) {
        folder_.reset();
        return;
    }
    launch_.stop = stop;
    if (readsLines) {
        lines_ = std::make_shared<std::function<void(const QByteArray&)>>();
        // The closure shares ownership of the handler slot, so it still works once the launch has
        // moved elsewhere. Lines arriving while the slot is empty are dropped.
        launch_.onOutputLine = [lines = lines_](const QByteArray& line) {
            if (*lines) {
                (*lines)(line);
            }
        };
    }
    if (start(launch_, folder_->Path())) {
        started_ = folder_->Path();
    }
}

bool EarlyRun::TakeOver(const QStringList& arguments, ToolLaunch& launch,
                        std::function<void(const QByteArray& line)> onOutputLine) {
    if (!launch_.Started() || launch_.parameters != arguments) {
        launch_.Reset();
        return false;
    }
    if (lines_) {
        *lines_ = std::move(onOutputLine);
    }
    launch = std::move(launch_);
    launch_ = ToolLaunch();
    taken_ = true;
    return true;
}
