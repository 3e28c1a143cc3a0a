#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// Serves the thread's events until `done` holds: for a state a test waits for (a job at its
// gate, a job finished). The limit only keeps a broken build from hanging; false when it passed.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 120000) {
    const QDeadlineTimer limit(limitMs);
    while (!done()) {
        if (limit.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(2);
    }
    return true;
}
