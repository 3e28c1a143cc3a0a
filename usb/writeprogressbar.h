#pragma once

#include "usb/core/usbwritewatch.h"

#include <QProgressBar>
#include <QString>

// The bar of a USB write: how much of the files is written and read back, with the stage and the
// file as its text, shown as it is (a file name is never read as a format).
class WriteProgressBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit WriteProgressBar(QWidget* parent = nullptr);

    void ShowProgress(const UsbWriteProgress& progress);
    // Empty, at 0, for the next write.
    void Clear();
    QString text() const override { return text_; }

private:
    QString text_;
};
