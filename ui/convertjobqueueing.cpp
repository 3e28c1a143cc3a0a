#include "ui/convertjobcontroller.h"

#include "engine/base/outputpathcheck.h"
#include "engine/board/jobcheck.h"
#include "ui/convertform.h"

// The job of the window as a queue item: checked and named as Convert does, but not run.

std::optional<QueueItem> ConvertJobController::AskQueueItem(const QString& folder) {
    if (Busy() || text_ || !view_.TakeAllFields()) {
        return std::nullopt;
    }
    if (form_.Job().sourcePath.isEmpty()) {
        view_.ShowNoSource();
        return std::nullopt;
    }
    const ConversionPlan plan = PlanConversion(form_.Job());
    const Outcome checked = plan.outcome ? CheckJob(form_.Job(), media_) : plan.outcome;
    if (!checked) {
        view_.ShowRefusal(checked.messageId);
        return std::nullopt;
    }
    const BoardFormat format = plan.format->format;
    const QString output = AskBoardOutput(SaveRequestFor(plan, folder), format);
    if (output.isEmpty()) {
        return std::nullopt;
    }
    Outcome check = CheckOutputPath(form_.Job().sourcePath, output);
    if (check) {
        check = CheckOutputFolder(output);
    }
    if (!check) {
        view_.ShowRefusal(check.messageId);
        return std::nullopt;
    }
    QueueItem item;
    item.job = form_.Job();
    item.job.format = format;
    item.job.outputPath = output;
    item.wholePicture = false; // the crop as drawn (the whole preview unless one was)
    return item;
}
