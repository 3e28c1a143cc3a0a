#pragma once

#include "ui/previewplayer.h"

#include <QObject>
#include <QString>

class CCropPreviewWnd;
class ConvertForm;
struct MediaInfo;
struct ToolPaths;

// The source on show: its frames playing in the crop preview with the job's crop, board size
// and still filter, and its information line. During a load, the new frames as they arrive
// with the loading line; a load that fails gives the previous source's back.
class SourcePreview final : public QObject {
    Q_OBJECT
public:
    SourcePreview(CCropPreviewWnd* preview, const ToolPaths& paths, const MediaInfo& media,
                  const ConvertForm& form, QObject* parent = nullptr);

    // "소스 W:640,H:360 x 0.5 샘플 W:320,H:180", or the loading line during a load.
    const QString& InfoLine() const { return info_; }
    void ShowBoardSize();
    void ShowFilter();
    void ShowCrop();
    void Stop() { player_.Stop(); }

    void LoadStarts();
    void LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames);
    void FramesArrived(int available);
    // The media and the form hold the new source; `begun`: its frames were on show.
    void Loaded(bool begun);
    // The form holds the previous source again.
    void LoadUndone(bool begun);

private:
    void PlaySourceFrames(bool goOn);
    QString LoadingLine(int available) const;

    CCropPreviewWnd* preview_;
    PreviewPlayer player_;
    const ToolPaths& paths_;
    const MediaInfo& media_;
    const ConvertForm& form_;
    QString info_;
    QString previousInfo_;
    int promisedFrames_ = 0;
    bool wasPlaying_ = false;
};
