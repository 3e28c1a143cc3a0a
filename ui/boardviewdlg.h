#pragma once

#include "engine/readers/boardmovie.h"
#include "ui/boardplayback.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QSize>
#include <QTimer>

class CBoardDotsWnd;
class QCheckBox;
class QLabel;
class QPushButton;

// The board view: plays a board file as the board shows it, looping at the file's own timing,
// with pause, one-frame steps, a frame counter and the time; a damaged file shows what can be
// read and names its first problem.
class CBoardViewDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CBoardViewDlg(QWidget* parent = nullptr);
    ~CBoardViewDlg() override;

    // Decodes the file at `path` (ffmpeg from `ffmpegPath` for .qmb) and plays it.
    void OpenFile(const QString& path, const QString& ffmpegPath);
    // Plays a decoded movie; `name` is shown in the title. `firstSeconds` > 0 for a trial that
    // holds only the source's first seconds, which the frame counter then says.
    void ShowMovie(BoardMovie movie, const QString& name, int firstSeconds = 0);
    // The movie shown, now more of it decoded (and its report made): goes on where the
    // playback is, playing or paused as it was.
    void ContinueMovie(BoardMovie movie);
    // Instead of a movie: a line saying what is being prepared (the frames stay black).
    void ShowWaiting(const QString& text);

    // Board pixels per module, for the grid.
    void SetModuleSize(QSize moduleSize);

    const BoardMovie& Movie() const { return movie_; }
    const BoardPlayback& Playback() const { return playback_; }
    CBoardDotsWnd* Dots() const { return dots_; }

    // The size at which a board of `board` pixels opens: dots of a few screen pixels.
    static QSize DotsSizeFor(QSize board);
    // The board view of `owner` (made on first use, one per owner, closed with it) with the
    // grid of `moduleSize`, shown and raised.
    static CBoardViewDlg* ShowFor(QWidget* owner, QSize moduleSize);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnPlayPause();
    void OnStep(int direction);
    void OnTick();
    void ScheduleTick();
    void ShowFrame();
    void ShowMovieFacts(); // the info and problem lines and the buttons
    std::int64_t NowUs() const;

    BoardMovie movie_;
    BoardPlayback playback_;
    QElapsedTimer clock_;
    QTimer frameTimer_;
    CBoardDotsWnd* dots_;
    QPushButton* backButton_;
    QPushButton* playButton_;
    QPushButton* forwardButton_;
    QCheckBox* gridCheck_;
    QCheckBox* roundCheck_;
    QLabel* frameLabel_;
    QLabel* timeLabel_;
    QLabel* infoLabel_;
    QLabel* problemLabel_;
    int firstSeconds_ = 0; // the trial shown holds the source's first seconds only
    QSize sizedFor_;       // the board size the window was last fitted to
    std::int64_t labelsShownAtUs_ = INT64_MIN / 2; // when the counter and time were last set
};

// Shows the board view of `owner` (made on first use, one per owner, closed with it) on the
// file at `path`, with the module grid of `moduleSize`, decoding .qmb with `ffmpegPath`.
void ShowBoardViewOf(QWidget* owner, const QString& path, QSize moduleSize,
                     const QString& ffmpegPath);
