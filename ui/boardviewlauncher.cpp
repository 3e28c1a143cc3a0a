/*
 * Leads two buttons to one shared board view. After a conversion OutputWritten notes the file and
 * reveals the button whose click opens it. A preview collects the job, opens the view in its
 * waiting state and hands the work to the runner, whose FirstFrame and Finished signals bring the
 * pictures back. previewStarted_ links those two signals: it decides whether the finished movie
 * continues the one playing or starts afresh. view_ turns null when the view is closed, so both
 * handlers check it before use.
 */
#include "ui/boardviewlauncher.h"

#include "engine/board/formattable.h"
#include "texts/stringtable.h"
#include "ui/boardpreviewrunner.h"
#include "ui/boardviewdlg.h"
#include "widgets/namedbutton.h"
#include "widgets/prompts.h"

#include <QFileInfo>
#include <QPushButton>

#include <utility>

namespace {

constexpr int kGap = 4; // pixels between the buttons and the control above

// The message boxes on the screen, for a launcher given no prompts.
Prompts& ScreenPrompts() {
    // Made on first use and kept until the program ends, so the reference a launcher stores stays
    // valid.
    static WidgetPrompts prompts;
    return prompts;
}

// Whether a trial of `seconds` holds less than the whole source.
bool HoldsFirstSecondsOnly(const MediaInfo& media, int seconds) {
    // Multiplied in 64 bits, as a long source could overflow int. With 300 frames of 40 ms, 12000
    // ms is more than 10 seconds but not more than 12. An unknown frame duration counts as not
    // longer.
    return media.frameDurationMs > 0 &&
           static_cast<qint64>(media.frameCount) * media.frameDurationMs > seconds * 1000LL;
}

} // namespace

BoardViewLauncher::BoardViewLauncher(QWidget* window, const QWidget* placeBelow,
                                     const ToolPaths& paths, const MediaInfo& media, JobSource job,
                                     Prompts* prompts)
    : QObject(window), window_(window), prompts_(prompts ? *prompts : ScreenPrompts()),
      paths_(paths), media_(media), job_(std::move(job)),
      previewButton_(MakeNamedButton(window, tr("보드 미리 보기"), "previewOnBoardButton")),
      boardViewButton_(MakeNamedButton(window, tr("보드 보기"), "boardViewButton")),
      runner_(std::make_unique<BoardPreviewRunner>()) {
    // Placed once, in the coordinates of the parent of placeBelow, which must therefore have its
    // final geometry and share the window as parent. With a bottom of 129 and a button height of
    // 25, the tops are 133 and 162.
    const QRect below = placeBelow->geometry();
    const int height = previewButton_->sizeHint().height();
    previewButton_->setGeometry(below.left(), below.bottom() + kGap, below.width(), height);
    boardViewButton_->setGeometry(below.left(), below.bottom() + 2 * kGap + height, below.width(),
                                  height);
    boardViewButton_->setVisible(false);
    previewButton_->setToolTip(tr("변환하지 않고 전광판에서 보일 모습을 미리 봅니다"));
    boardViewButton_->setToolTip(tr("변환한 파일을 전광판에서 보일 모습으로 봅니다"));
    connect(previewButton_, &QPushButton::clicked, this, &BoardViewLauncher::OnPreview);
    connect(boardViewButton_, &QPushButton::clicked, this, &BoardViewLauncher::OnBoardView);
    connect(runner_.get(), &BoardPreviewRunner::FirstFrame, this,
            &BoardViewLauncher::OnPreviewFirstFrame);
    connect(runner_.get(), &BoardPreviewRunner::Finished, this, &BoardViewLauncher::OnPreviewDone);
}

// Defined here because the header only declares BoardPreviewRunner, and unique_ptr needs the whole
// type to delete it.
BoardViewLauncher::~BoardViewLauncher() = default;

CBoardViewDlg* BoardViewLauncher::View() const {
    return view_;
}

void BoardViewLauncher::OutputWritten(const QString& outputPath, QSize moduleSize) {
    // The module size is kept with the path, so the grid fits the written file even after the
    // settings change.
    writtenPath_ = outputPath;
    writtenModule_ = moduleSize;
    boardViewButton_->setVisible(true);
}

void BoardViewLauncher::SetIdle(bool idle) {
    previewButton_->setEnabled(idle);
    boardViewButton_->setEnabled(idle);
}

CBoardViewDlg* BoardViewLauncher::OpenView(QSize moduleSize) {
    CBoardViewDlg* view = CBoardViewDlg::ShowFor(window_, moduleSize);
    // Only a view not seen before is connected; otherwise each opening would add another
    // connection. After a close view_ is null, so a new view is always told apart.
    if (view != view_) {
        // Closing the view gives up the trial it waits for; other jobs run on.
        connect(view, &QObject::destroyed, runner_.get(), &BoardPreviewRunner::Stop);
    }
    view_ = view;
    return view_;
}

void BoardViewLauncher::OnBoardView() {
    if (writtenPath_.isEmpty()) {
        return;
    }
    // Both happen before the file is opened, so that the view is no longer treated as playing a
    // trial.
    previewStarted_ = false;
    runner_->Stop(); // the view shows the written file now, not a trial
    OpenView(writtenModule_)->OpenFile(writtenPath_, paths_.ffmpegPath);
}

void BoardViewLauncher::OnPreview() {
    const std::optional<ConvertParams> job = job_();
    if (!job) {
        return;
    }
    // No source may have been set, and calling an empty std::function throws.
    const std::shared_ptr<const FrameSource> frames = frames_ ? frames_() : nullptr;
    if (job->sourcePath.isEmpty() && !frames) {
        // As Convert says it; no view opens on nothing.
        prompts_.ShowMessage(window_, QStringLiteral("Clipvane Error"),
                             StringText(MessageId::NoSourceLoaded), MessageIcon::Error);
        return;
    }
    const bool longer = frames ? frames->FrameCount() > kBoardPreviewSeconds * job->fps
                               : HoldsFirstSecondsOnly(media_, kBoardPreviewSeconds);
    // Zero means that the trial is not cut short, or is a still; the title and the frame counter
    // then leave out the note about the first seconds.
    previewSeconds_ = IsStillFormat(job->format) || !longer ? 0 : kBoardPreviewSeconds;
    previewModule_ = QSize(static_cast<int>(job->moduleWidth), static_cast<int>(job->moduleHeight));
    previewStarted_ = false;
    // The view is opened before the request, because the handlers drop a result that finds no
    // view.
    OpenView(previewModule_)->ShowWaiting(tr("보드 미리 보기를 만드는 중입니다..."));
    runner_->Request(*job, media_, paths_, frames);
}

QString BoardViewLauncher::PreviewName() const {
    return previewSeconds_ > 0 ? StringText(MessageId::BoardPreviewTitle).arg(previewSeconds_)
                               : tr("보드 미리 보기");
}

void BoardViewLauncher::OnPreviewFirstFrame(const std::shared_ptr<BoardMovie>& sofar) {
    if (view_ == nullptr) {
        return; // closed meanwhile
    }
    view_->SetModuleSize(previewModule_);
    // The movie is moved out of the shared object, so no other receiver of this signal could still
    // read its frames.
    view_->ShowMovie(std::move(*sofar), PreviewName(), previewSeconds_);
    previewStarted_ = true;
}

void BoardViewLauncher::OnPreviewDone(const std::shared_ptr<BoardPreviewResult>& result) {
    // Cleared before the early returns, so that a closed view or a failed trial leaves no mark for
    // the next one.
    const bool started = std::exchange(previewStarted_, false);
    if (view_ == nullptr) {
        return; // closed meanwhile
    }
    view_->SetModuleSize(previewModule_);
    // A failure replaces even a first picture already playing. The detail is preferred, and the
    // general message stands in when there is none.
    if (!result->outcome) {
        const Outcome& why = result->outcome;
        const QString text =
            why.detail.isEmpty() ? StringText(why.messageId).trimmed() : why.detail;
        view_->ShowWaiting(tr("보드 미리 보기를 만들 수 없습니다: %1").arg(text));
        return;
    }
    // Continuing keeps the place and a pause the operator made; without a first picture there is
    // nothing to continue, and the movie starts from here.
    if (started) {
        view_->ContinueMovie(std::move(result->movie));
    } else {
        view_->ShowMovie(std::move(result->movie), PreviewName(), previewSeconds_);
    }
}
