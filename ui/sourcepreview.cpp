#include "ui/sourcepreview.h"

#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"
#include "engine/media/sourceload.h"
#include "texts/stringtable.h"
#include "ui/convertform.h"
#include "ui/croppreviewwnd.h"

#include <QLocale>

SourcePreview::SourcePreview(CCropPreviewWnd* preview, const ToolPaths& paths,
                             const MediaInfo& media, const ConvertForm& form, QObject* parent)
    : QObject(parent), preview_(preview), player_(preview), paths_(paths), media_(media),
      form_(form) {
}

void SourcePreview::ShowBoardSize() {
    preview_->SetBoardSize(int(form_.BoardWidth()), int(form_.BoardHeight()));
}

void SourcePreview::ShowFilter() {
    preview_->SetFilter(form_.Job().filter.level, form_.Job().filter.enabled ? 1 : 0);
}

void SourcePreview::ShowCrop() {
    const CropRect& crop = form_.Job().crop;
    preview_->SetCrop(crop.x, crop.y, crop.width, crop.height);
}

void SourcePreview::LoadStarts() {
    previousInfo_ = info_;
    wasPlaying_ = player_.Playing();
}

// The preview plays the new frames from the staging folder as they arrive.
void SourcePreview::LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) {
    player_.Await(folder, media.frameDurationMs);
    promisedFrames_ = promisedFrames;
    preview_->SetFilter(0, 0);
    preview_->ResetPicture();
    // The form's crop for the new source: its whole picture, or the board's shape in it.
    const CropRect& crop = form_.Job().crop;
    preview_->SetCrop(crop.x, crop.y, crop.width, crop.height);
    info_ = LoadingLine(0);
}

void SourcePreview::FramesArrived(int available) {
    info_ = LoadingLine(available);
    player_.Arrived(available);
}

QString SourcePreview::LoadingLine(int available) const {
    const QLocale grouped(QLocale::English); // 1,234
    if (promisedFrames_ > 0) {
        return StringText(MessageId::LoadingFramesOf)
            .arg(grouped.toString(available), grouped.toString(promisedFrames_));
    }
    return StringText(MessageId::LoadingFrames).arg(grouped.toString(available));
}

void SourcePreview::Loaded(bool begun) {
    if (form_.Still()) {
        ShowFilter();
    } else {
        preview_->SetFilter(0, 0);
    }
    if (!begun) {
        preview_->ResetPicture();
        preview_->SetCrop(0, 0, media_.previewWidth, media_.previewHeight);
    }
    // The frames now play from the clip folder at the source's own pace, the one on show shown
    // again at once (through the still filter when it applies); a crop set while they arrived
    // stays.
    PlaySourceFrames(begun);
    info_ = SourceInfoLine(media_, StringText(MessageId::SourceWord),
                           StringText(MessageId::SampleWord));
    if (media_.shortRead) {
        info_ += QStringLiteral("  ") + ShortReadNote(media_, StringText(MessageId::ShortReadNote));
    }
    ShowBoardSize();
}

// Back to the previous source's frames, crop, filter and information line.
void SourcePreview::LoadUndone(bool begun) {
    if (begun) {
        preview_->ResetPicture();
        if (form_.Still()) {
            ShowFilter();
        }
        ShowCrop();
        ShowBoardSize();
        info_ = previousInfo_;
        player_.Stop();
    }
    if (wasPlaying_ && !player_.Playing()) {
        PlaySourceFrames(false); // the previous source's frames are still in place
    }
}

void SourcePreview::PlaySourceFrames(bool goOn) {
    player_.Play(paths_.clipFolder, media_.frameCount, media_.frameDurationMs, goOn);
}
