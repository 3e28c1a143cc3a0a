#pragma once

#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/job/boardpreviewjob.h"
#include "engine/media/mediainfo.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BoardPreviewRunner;
class CBoardViewDlg;
class Prompts;
class QPushButton;
class QWidget;

// The converter window's ways into the board view: "Board view" on the file the last Convert
// wrote, and "Preview on board", a trial of the current settings made in the background.
// The buttons are the window's children, placed below `placeBelow`; the view is one window
// that both share.
class BoardViewLauncher final : public QObject {
    Q_OBJECT
public:
    // The job as the window's values stand; nothing when they do not read.
    using JobSource = std::function<std::optional<ConvertParams>()>;

    // `prompts` tells the operator what Preview on board cannot do (message boxes on the
    // screen when null).
    BoardViewLauncher(QWidget* window, const QWidget* placeBelow, const ToolPaths& paths,
                      const MediaInfo& media, JobSource job, Prompts* prompts = nullptr);
    ~BoardViewLauncher() override;

    // The frames "Preview on board" shows instead of the source's (a text); none: the source.
    using FramesSource = std::function<std::shared_ptr<const FrameSource>()>;
    void SetFrames(FramesSource frames) { frames_ = std::move(frames); }

    // After a successful Convert: offers the board view on `outputPath`.
    void OutputWritten(const QString& outputPath, QSize moduleSize);
    // Follows the window's idle and busy layouts.
    void SetIdle(bool idle);

    QPushButton* BoardViewButton() const { return boardViewButton_; }
    QPushButton* PreviewButton() const { return previewButton_; }
    BoardPreviewRunner& Runner() const { return *runner_; }
    CBoardViewDlg* View() const; // nullptr until first opened, and after it was closed

private:
    CBoardViewDlg* OpenView(QSize moduleSize);
    void OnBoardView();
    void OnPreview();
    void OnPreviewFirstFrame(const std::shared_ptr<BoardMovie>& sofar);
    void OnPreviewDone(const std::shared_ptr<BoardPreviewResult>& result);
    QString PreviewName() const; // the trial's name in the view's title

    QWidget* window_;
    Prompts& prompts_;
    const ToolPaths& paths_;
    const MediaInfo& media_;
    JobSource job_;
    FramesSource frames_;
    QPushButton* previewButton_;
    QPushButton* boardViewButton_;
    std::unique_ptr<BoardPreviewRunner> runner_;
    QPointer<CBoardViewDlg> view_;
    QString writtenPath_;
    QSize writtenModule_;
    QSize previewModule_;
    int previewSeconds_ = 0;      // the trial holds the source's first seconds only
    bool previewStarted_ = false; // the view plays the trial's first picture
};
