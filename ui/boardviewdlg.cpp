/*
 * Plays a decoded board movie in a dialog. ShowMovie takes the movie into movie_ and hands its
 * address to playback_, which is asked for the frame due at a time read from one running clock.
 * From there a loop runs: ShowFrame draws the frame, ScheduleTick starts the single-shot timer for
 * the next change, and OnTick advances the playback and schedules again. Pausing and stepping stop
 * that timer, and ShowWaiting drops the movie. Code that replaces movie_ has to stop the timer and
 * tell playback_ as well, because ScheduleTick leaves a running timer alone when nothing plays.
 */
#include "ui/boardviewdlg.h"

#include "texts/stringtable.h"
#include "ui/boarddotswnd.h"
#include "widgets/namedbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kOpeningBoardWidth = 768; // screen pixels the board's width aims at on opening
// Screen pixels per dot at most, so that a small board does not open with huge dots: 32 pixels
// wide would give 768 / 32 = 24 and is held to 12.
constexpr int kLargestOpeningPitch = 12;
constexpr QSize kDefaultModule{16, 16};
constexpr std::int64_t kLabelIntervalUs = 100000; // counter and time while playing: 10 a second

// m:ss.cc
QString TimeText(std::int64_t us) {
    // Hundredths are cut, not rounded: 83456789 us gives 8345, shown as 1:23.45.
    const std::int64_t centis = us / 10000;
    return QStringLiteral("%1:%2.%3")
        .arg(centis / 6000)
        .arg(centis / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(centis % 100, 2, 10, QLatin1Char('0'));
}

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

CBoardViewDlg::CBoardViewDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("boardView"));
    setWindowTitle(tr("보드 보기"));
    setAccessibleName(tr("보드 보기"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    dots_ = new CBoardDotsWnd(this);
    dots_->setObjectName(QStringLiteral("boardDots"));
    dots_->setAccessibleName(tr("보드 화면"));
    dots_->SetModuleSize(kDefaultModule);
    backButton_ = MakeNamedButton(this, tr("이전 프레임"), "backButton");
    playButton_ = MakeNamedButton(this, tr("일시 정지"), "playButton");
    forwardButton_ = MakeNamedButton(this, tr("다음 프레임"), "forwardButton");
    gridCheck_ = new QCheckBox(tr("모듈 격자"), this);
    gridCheck_->setObjectName(QStringLiteral("gridCheck"));
    gridCheck_->setAccessibleName(gridCheck_->text());
    gridCheck_->setChecked(dots_->GridShown());
    roundCheck_ = new QCheckBox(tr("둥근 점"), this);
    roundCheck_->setObjectName(QStringLiteral("roundCheck"));
    roundCheck_->setAccessibleName(roundCheck_->text());
    roundCheck_->setChecked(dots_->Shape() == DotShape::Round);
    frameLabel_ = MakeLabel(this, "frameLabel");
    frameLabel_->setAccessibleName(tr("프레임 번호"));
    timeLabel_ = MakeLabel(this, "timeLabel");
    timeLabel_->setAccessibleName(tr("재생 시간"));
    infoLabel_ = MakeLabel(this, "infoLabel");
    infoLabel_->setAccessibleName(tr("파일 정보"));
    problemLabel_ = MakeLabel(this, "problemLabel");
    problemLabel_->setAccessibleName(tr("문제"));
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: #c00000"));
    problemLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The counter and the time change with every frame: at a fixed size they cost no relayout.
    const QString widestCounter =
        StringText(MessageId::BoardPreviewCounter).arg(88888).arg(88888).arg(88);
    for (auto [label, widest] : {std::pair{frameLabel_, widestCounter},
                                 std::pair{timeLabel_, QStringLiteral("88:88.88 / 88:88.88")}}) {
        label->setFixedSize(label->fontMetrics().horizontalAdvance(widest) + 8,
                            label->sizeHint().height());
    }
    auto* controls = new QHBoxLayout;
    controls->addWidget(backButton_);
    controls->addWidget(playButton_);
    controls->addWidget(forwardButton_);
    controls->addSpacing(12);
    controls->addWidget(frameLabel_);
    controls->addSpacing(12);
    controls->addWidget(timeLabel_);
    controls->addStretch(1);
    controls->addWidget(gridCheck_);
    controls->addWidget(roundCheck_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dots_, 1);
    layout->addLayout(controls);
    layout->addWidget(infoLabel_);
    layout->addWidget(problemLabel_);

    // Single shot, because the wait is worked out anew for each change of frame; precise, because
    // Qt's default coarse timer may be off by about 5 percent.
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &CBoardViewDlg::OnTick);
    // Space pauses and plays wherever the focus is in the view, a button or a switch included.
    auto* playPause = new QShortcut(QKeySequence(Qt::Key_Space), this);
    playPause->setContext(Qt::WindowShortcut);
    connect(playPause, &QShortcut::activated, this, [this] {
        // The shortcut does not go through the button, so a movie that cannot play has to be
        // turned away here.
        if (playButton_->isEnabled()) {
            OnPlayPause();
        }
    });
    connect(playButton_, &QPushButton::clicked, this, &CBoardViewDlg::OnPlayPause);
    connect(backButton_, &QPushButton::clicked, this, [this] { OnStep(-1); });
    connect(forwardButton_, &QPushButton::clicked, this, [this] { OnStep(1); });
    connect(gridCheck_, &QCheckBox::toggled, dots_, &CBoardDotsWnd::SetGridShown);
    connect(roundCheck_, &QCheckBox::toggled, this,
            [this](bool round) { dots_->SetDotShape(round ? DotShape::Round : DotShape::Square); });
    // Started once and not restarted, so all times given to playback_ and kept in labelsShownAtUs_
    // count from the same moment.
    clock_.start();
    // An empty movie brings the labels and buttons into their state for no movie: texts blank,
    // stepping and playing disabled.
    ShowMovie({}, {});
    dots_->setFocus(Qt::OtherFocusReason); // the picture, not the first switch, when shown
}

CBoardViewDlg::~CBoardViewDlg() {
    frameTimer_.stop();
}

QSize CBoardViewDlg::DotsSizeFor(QSize board) {
    // With no board size to go by, the picture gets 768 x 384.
    if (board.isEmpty()) {
        return {kOpeningBoardWidth, kOpeningBoardWidth / 2};
    }
    // Whole screen pixels per dot, so that all dots are equally large: a board 320 wide gets 768 /
    // 320 = 2 and opens 640 wide. One wider than 768 would get 0, which the clamp raises to 1.
    const int pitch = std::clamp(kOpeningBoardWidth / board.width(), 1, kLargestOpeningPitch);
    return board * pitch;
}

void CBoardViewDlg::OpenFile(const QString& path, const QString& ffmpegPath) {
    // This also drops the movie shown before, so its frames are not held in memory while the new
    // file is decoded.
    ShowWaiting(tr("읽는 중: %1").arg(QFileInfo(path).fileName()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BoardMovie movie = LoadBoardMovie(path, ffmpegPath);
    // Override cursors stack in Qt, so each one set needs its own restore.
    QApplication::restoreOverrideCursor();
    ShowMovie(std::move(movie), QFileInfo(path).fileName());
}

void CBoardViewDlg::ShowWaiting(const QString& text) {
    frameTimer_.stop();
    firstSeconds_ = 0;
    // The playback lets go of the movie before the frames are released.
    playback_.SetMovie(nullptr);
    movie_ = {};
    dots_->SetPicture({});
    frameLabel_->clear();
    timeLabel_->clear();
    infoLabel_->setText(text);
    problemLabel_->clear();
    // With these disabled, neither the arrow keys nor Space can start anything while waiting,
    // since both handlers look at the buttons.
    for (QWidget* w : {static_cast<QWidget*>(backButton_), static_cast<QWidget*>(playButton_),
                       static_cast<QWidget*>(forwardButton_)}) {
        w->setEnabled(false);
    }
}

void CBoardViewDlg::ShowMovie(BoardMovie movie, const QString& name, int firstSeconds) {
    // With an empty movie ScheduleTick returns early, and a timer left from the previous movie
    // would still fire.
    frameTimer_.stop();
    firstSeconds_ = firstSeconds;
    movie_ = std::move(movie);
    playback_.SetMovie(&movie_);
    setWindowTitle(name.isEmpty() ? tr("보드 보기") : tr("보드 보기 - %1").arg(name));
    ShowMovieFacts();
    if (!movie_.frames.empty()) {
        const QSize board(movie_.boardWidth, movie_.boardHeight);
        // The window is fitted only when the board size differs from the last one fitted, so a
        // size the operator chose by hand survives another movie for the same board.
        if (board != sizedFor_ && !board.isEmpty()) {
            sizedFor_ = board;
            // The minimum is raised for a moment to make adjustSize give the picture its opening
            // size, 768 x 384 for a board of 128 x 64, and is then lowered so that the window can
            // be made smaller.
            dots_->setMinimumSize(DotsSizeFor(board));
            adjustSize();
            dots_->setMinimumSize(64, 32);
        }
        playback_.Play(NowUs());
    }
    ShowFrame();
    ScheduleTick();
}

void CBoardViewDlg::ContinueMovie(BoardMovie movie) {
    frameTimer_.stop();
    // One reading of the clock serves both calls, so the time between them is not lost or counted
    // twice. The place has to be read before movie_ is replaced, while the playback still stands
    // on the old frames. The title, firstSeconds_ and the window size stay as ShowMovie left them.
    const std::int64_t now = NowUs();
    const std::int64_t place = playback_.PlaceUs(now);
    movie_ = std::move(movie);
    playback_.ContinueWith(&movie_, place, now);
    ShowMovieFacts();
    // Half of INT64_MIN, because ShowFrame subtracts this from the present time and the full
    // minimum would overflow there.
    labelsShownAtUs_ = INT64_MIN / 2; // the counter's total may have changed
    ShowFrame();
    ScheduleTick();
}

void CBoardViewDlg::ShowMovieFacts() {
    QString info;
    if (movie_.format != nullptr) {
        info = tr("%1, %2 x %3 픽셀")
                   .arg(QString::fromLatin1(movie_.format->magic))
                   .arg(movie_.boardWidth)
                   .arg(movie_.boardHeight);
        if (!movie_.Still()) {
            // The rate of the file, not of the frames kept: framePeriodUs lies between kept frames
            // and frameStep counts the file's frames in it. A step of 2 with a period of 40000 us
            // gives 50.0 a second, one frame in 2, every 40.0 ms. A period of 0 gives 0.0 instead
            // of a division by zero.
            const double fps =
                movie_.framePeriodUs > 0
                    ? 1e6 * movie_.frameStep / static_cast<double>(movie_.framePeriodUs)
                    : 0.0;
            info += tr(", 초당 %1 프레임").arg(fps, 0, 'f', 1);
            if (movie_.frameStep > 1) {
                info += tr(", %1 프레임마다 하나씩").arg(movie_.frameStep);
            }
            info += tr(", 프레임 간격 %1 ms").arg(movie_.framePeriodUs / 1000.0, 0, 'f', 1);
        }
    }
    infoLabel_->setText(info);
    const QString problem = movie_.FirstProblem();
    problemLabel_->setText(problem.isEmpty() ? QString() : tr("문제: %1").arg(problem));
    // Hidden when empty, so that the layout keeps no row for it.
    problemLabel_->setVisible(!problem.isEmpty());

    // Stepping needs a second frame to go to; playing also needs a loop longer than zero.
    const bool movable = movie_.frames.size() > 1;
    backButton_->setEnabled(movable);
    forwardButton_->setEnabled(movable);
    playButton_->setEnabled(movable && movie_.LoopUs() > 0);
}

void CBoardViewDlg::SetModuleSize(QSize moduleSize) {
    dots_->SetModuleSize(moduleSize);
}

std::int64_t CBoardViewDlg::NowUs() const {
    return clock_.nsecsElapsed() / 1000;
}

void CBoardViewDlg::OnPlayPause() {
    if (playback_.Playing()) {
        playback_.Pause();
        frameTimer_.stop();
    } else {
        // Play comes first, since ScheduleTick does nothing unless the playback is playing.
        playback_.Play(NowUs());
        ScheduleTick();
    }
    // Once paused, ShowFrame no longer holds the labels back, so the counter and time catch up
    // with the frame that stays on the screen.
    ShowFrame();
}

void CBoardViewDlg::OnStep(int direction) {
    // The timer is not started again here, so the view rests on the frame stepped to.
    frameTimer_.stop();
    playback_.Step(direction);
    ShowFrame();
}

void CBoardViewDlg::OnTick() {
    // A tick need not bring a new frame: ScheduleTick cuts long waits short, and then the tick
    // only leads to another wait.
    if (playback_.Advance(NowUs())) {
        ShowFrame();
    }
    ScheduleTick();
}

void CBoardViewDlg::ScheduleTick() {
    if (!playback_.Playing()) {
        return;
    }
    const std::int64_t now = NowUs();
    const std::int64_t waitUs = playback_.NextChangeUs(now) - now;
    // Rounded up to whole milliseconds, because waking early would find the old frame still due:
    // 16667 us waits 17 ms, not 16. A change already overdue gives a negative wait, which becomes
    // 1 ms. The upper limit of a minute keeps the value within int.
    frameTimer_.start(static_cast<int>(std::clamp<std::int64_t>((waitUs + 999) / 1000, 1, 60000)));
}

void CBoardViewDlg::ShowFrame() {
    playButton_->setText(playback_.Playing() ? tr("일시 정지") : tr("재생"));
    playButton_->setAccessibleName(playButton_->text());
    const BoardMovieFrame* frame = playback_.Frame();
    if (frame == nullptr) {
        dots_->SetPicture({});
        // A known format without a frame is a file whose pictures could not be read; without a
        // format there is no movie, and the label stays blank.
        frameLabel_->setText(movie_.format != nullptr ? tr("읽을 수 있는 프레임이 없습니다")
                                                      : QString());
        timeLabel_->clear();
        return;
    }
    dots_->SetPicture(frame->picture);
    // While playing, the counter and the time follow at a readable rate; their text costs more
    // to draw than the dots.
    const std::int64_t now = NowUs();
    if (playback_.Playing() && now - labelsShownAtUs_ < kLabelIntervalUs) {
        return;
    }
    labelsShownAtUs_ = now;
    // The larger of the two, so that the counter does not pass its total when the file states too
    // few frames: 100 stated and a last frame numbered 120 give 120.
    const int total = std::max(movie_.fileFrames, movie_.frames.back().number);
    frameLabel_->setText(firstSeconds_ > 0 ? StringText(MessageId::BoardPreviewCounter)
                                                 .arg(frame->number)
                                                 .arg(total)
                                                 .arg(firstSeconds_)
                                           : tr("프레임 %1 / %2").arg(frame->number).arg(total));
    // The time is the moment the frame begins in the loop, not the running clock, so it stands
    // still with the frame.
    timeLabel_->setText(movie_.Still() ? QString()
                                       : QStringLiteral("%1 / %2").arg(TimeText(frame->showAtUs),
                                                                       TimeText(movie_.LoopUs())));
}

void CBoardViewDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        // Both arrow keys are used up even when stepping is disabled; other keys go on to QDialog,
        // where Escape closes the view.
        if (backButton_->isEnabled()) {
            OnStep(-1);
        }
        return;
    case Qt::Key_Right:
        if (forwardButton_->isEnabled()) {
            OnStep(1);
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

CBoardViewDlg* CBoardViewDlg::ShowFor(QWidget* owner, QSize moduleSize) {
    // The empty name matches a child of any name, so the view is found by its type. Only direct
    // children count, which leaves out views belonging to windows nested in the owner.
    auto* view = owner->findChild<CBoardViewDlg*>(QString(), Qt::FindDirectChildrenOnly);
    if (view == nullptr) {
        view = new CBoardViewDlg(owner);
        // Closing deletes the view, so the next call makes a new one, and callers must not keep a
        // plain pointer to it.
        view->setAttribute(Qt::WA_DeleteOnClose);
    }
    view->SetModuleSize(moduleSize);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

void ShowBoardViewOf(QWidget* owner, const QString& path, QSize moduleSize,
                     const QString& ffmpegPath) {
    CBoardViewDlg::ShowFor(owner, moduleSize)->OpenFile(path, ffmpegPath);
}
