#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class CCropPreviewWnd;

// Plays preview frames (img_0001.png onward) on the crop preview over and over: a loaded
// source's from its folder, or during a load the frames that have arrived so far, whose end
// moves on as more arrive.
class PreviewPlayer final : public QObject {
    Q_OBJECT
public:
    explicit PreviewPlayer(CCropPreviewWnd* preview, QObject* parent = nullptr);

    // Frames 1 to `frames` of `folder`, one every `frameMs`, from the first; `goOn`: from the
    // one on show (when it is one of them), which is shown again at once.
    void Play(const QString& folder, int frames, int frameMs, bool goOn = false);
    // Frames arriving in `folder`: nothing plays until the first one has.
    void Await(const QString& folder, int frameMs);
    // Frames 1 to `available` of the awaited folder are complete.
    void Arrived(int available);
    void Stop();
    bool Playing() const { return timer_.isActive(); }

private:
    void Tick();

    CCropPreviewWnd* preview_;
    QTimer timer_;
    QString folder_;
    int frames_ = 0;
    int frameMs_ = 0;
    int next_ = 1; // the frame the next tick shows
};
