/*
 * Shows a USB write's progress on a fixed 0 to 1000 scale, whatever the byte total.
 */
#include "usb/writeprogressbar.h"

#include "usb/core/usbmessages.h"

namespace {

constexpr int kSteps = 1000;

} // namespace

WriteProgressBar::WriteProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, kSteps);
    setTextVisible(true);
}

void WriteProgressBar::ShowProgress(const UsbWriteProgress& progress) {
    text_ = UsbProgressText(progress);
    setToolTip(text_);
    setAccessibleName(text_);
    const qint64 total = progress.bytesTotal;
    // With no bytes to write the bar stays at 0; 512 of 2048 bytes gives 250.
    setValue(total > 0 ? static_cast<int>(progress.bytesDone * kSteps / total) : 0);
    // Repaints even when the value is unchanged, since the text may differ.
    update();
}

void WriteProgressBar::Clear() {
    text_.clear();
    setToolTip({});
    setAccessibleName({});
    setValue(0);
}
