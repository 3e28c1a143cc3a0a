/*
 * Moves a progress bar on between the positions a job reports, so that it advances while the job
 * is silent. The job sets a position and a ceiling; a timer adds one per tick below the ceiling,
 * and is started only between the start and stop calls.
 */
#include "ui/progresscreep.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

ProgressCreep::ProgressCreep(QProgressBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
    connect(&timer_, &QTimer::timeout, this, &ProgressCreep::Tick);
}

// The timer rests while the bar stands at its ceiling (a tick would change nothing) and goes on
// when a new ceiling is set.
void ProgressCreep::StartProgressCreep(int intervalMs) {
    creeping_ = true;
    // A QTimer of 0 ms would fire on every pass of the event loop.
    timer_.setInterval(std::max(intervalMs, 1));
    ResumeBelowCeiling();
}

void ProgressCreep::SetProgress(int position, int ceiling) {
    ceiling_ = ceiling;
    bar_->setValue(position);
    ResumeBelowCeiling();
}

void ProgressCreep::StopProgressCreep() {
    creeping_ = false;
    timer_.stop();
}

void ProgressCreep::SetStage(ProgressStage stage, int percent) {
    const char* text = "";
    switch (stage) {
    case ProgressStage::ReadingSource:
        text = QT_TRANSLATE_NOOP("CConvertDlg", "소스를 읽는 중");
        break;
    case ProgressStage::Encoding:
        text = QT_TRANSLATE_NOOP("CConvertDlg", "인코딩 중");
        break;
    case ProgressStage::WritingFrames:
        text = QT_TRANSLATE_NOOP("CConvertDlg", "프레임을 쓰는 중");
        break;
    case ProgressStage::ListingUnits:
        text = QT_TRANSLATE_NOOP("CConvertDlg", "액세스 유닛 목록 작성 중");
        break;
    }
    // The literals above are only marked for translation; the lookup happens here, in the language
    // set at the time.
    const QString stageText = QCoreApplication::translate("CConvertDlg", text);
    // The stage's own percentage; the bar shows the whole job.
    bar_->setFormat(percent < 0 ? stageText : stageText + u' ' + QString::number(percent) + u'%');
}

void ProgressCreep::ClearStage() {
    bar_->setFormat(QString());
}

void ProgressCreep::ResumeBelowCeiling() {
    // An active timer is left alone: starting it again would restart its interval, and frequent
    // SetProgress calls could then keep putting the next tick off.
    if (creeping_ && bar_->value() < ceiling_ && !timer_.isActive()) {
        timer_.start();
    }
}

void ProgressCreep::Tick() {
    const int position = bar_->value();
    if (position < ceiling_) {
        bar_->setValue(position + 1);
    } else {
        timer_.stop();
    }
}
