#pragma once

#include <QImage>
#include <QSize>

// Pictures made in memory rather than read from a source file (a text clip): the writers take
// their frames from one when the job names it. Frames are Format_RGB32 at Size(); Frame may be
// called from several threads at once.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual QSize Size() const = 0;
    virtual int FrameCount() const = 0;              // at least 1
    virtual QImage Frame(int index) const = 0;       // 0 <= index < FrameCount()
    virtual int ThumbnailFrame() const { return 0; } // the frame that shows the clip best
};
