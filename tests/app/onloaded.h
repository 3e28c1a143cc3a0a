/*
 * Polls every 10 ms for an active modal CConvertDlg that shows the wanted source and is not busy,
 * and then passes it to the action.
 */
#pragma once

#include "ui/convertdlg.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>

// Runs `act` on the main dialog once it shows `source` as loaded.
class OnLoaded {
public:
    OnLoaded(const QString& source, std::function<void(CConvertDlg*)> act)
        : source_(source), act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<CConvertDlg*>(QApplication::activeModalWidget());
            if (dialog && dialog->SourcePath() == source_ && !dialog->Busy()) {
                // Stopped first: an event loop run by the action would tick again.
                timer_.stop();
                act_(dialog);
            }
        });
        timer_.start(10);
    }

private:
    QString source_;
    std::function<void(CConvertDlg*)> act_;
    QTimer timer_;
};
