#pragma once

#include "engine/board/boardformat.h"
#include "engine/board/convertparams.h"

#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// One number of the job as a field holds it: an int or an unsigned member of ConvertParams.
class FieldMember {
public:
    FieldMember(int& value) : int_(&value) {}
    FieldMember(std::uint32_t& value) : unsigned_(&value) {}
    qint64 Get() const { return int_ ? *int_ : qint64(*unsigned_); }
    void Set(qint64 value);

private:
    int* int_ = nullptr;
    std::uint32_t* unsigned_ = nullptr;
};

// What else a committed field changes.
enum class FieldEffect { BoardWidth, BoardHeight, CropX, CropY, CropWidth, CropHeight, Filter };

inline bool IsCropEffect(FieldEffect effect) {
    return effect == FieldEffect::CropX || effect == FieldEffect::CropY ||
           effect == FieldEffect::CropWidth || effect == FieldEffect::CropHeight;
}

// What a commit does with a number above the field's range; Convert refuses it always.
enum class AboveRange { Refused, ReportedThenCapped, Capped };

// One field of the converter window: its edit (its label and arrows), the member it holds, its
// range, what a commit changes, and its caption and description. Everything the window does with a
// field reads its row.
struct FormField {
    const char* objectName; // the edit
    const char* labelName;  // the label that captions it alone; nullptr: none
    const char* spinName;   // its arrows; nullptr: none
    FieldMember (*member)(ConvertParams& job);
    qint64 lower;
    qint64 upper; // kUnbounded: no upper bound
    AboveRange above;
    FieldEffect effect;
    bool stillOnly;          // counted only when the source is a still picture
    const char* caption;     // translated in the context "CConvertDlg"
    const char* description; // the same; the range is added to it

    static constexpr qint64 kUnbounded = -1;
    bool Bounded() const { return upper != kUnbounded; }
};

// A field's text as a commit or Convert finds it.
struct FieldCheck {
    bool taken = false;  // the value is taken (it may have been capped)
    bool report = false; // `message` is shown (for a taken value: before it is capped)
    qint64 value = 0;
    QString message;
};

// The converter window's values without its widgets: the job, the movie and still format
// choices, the frame rate choices, the field table and the crop arithmetic.
class ConvertForm {
public:
    static std::span<const FormField> Fields();
    // The row of the edit named `objectName`; nullptr for none.
    static const FormField* Field(QStringView objectName);
    static QString Caption(const FormField& field);
    // The description with the range when the field has an upper bound.
    static QString ToolTip(const FormField& field);
    // "CAPTION: 1에서 1024 사이의 정수를 입력하십시오." (or "0 이상의 정수" when unbounded).
    static QString RangeMessage(const FormField& field);

    const ConvertParams& Job() const { return job_; }
    ConvertParams& Job() { return job_; }
    // Takes the job; its format becomes the choice of its kind.
    void SetJob(const ConvertParams& job);

    BoardFormat MovieFormat() const { return movieFormat_; }
    BoardFormat StillFormat() const { return stillFormat_; }
    void SetFormatChoices(BoardFormat movie, BoardFormat still);
    // A format button: the choice of its kind, and the job's format when the source is of it.
    void PickFormat(BoardFormat format);
    // The job's format for a source of that kind.
    void SetSourceKind(bool still);
    bool Still() const;

    qint64 Value(const FormField& field) const;
    QString ValueText(const FormField& field) const;
    // Whether the field counts for the job as it stands (the filter only for a still).
    bool Counts(const FormField& field) const { return !field.stillOnly || Still(); }
    // Checks `text` against the field's range; `commit` applies the row's AboveRange.
    FieldCheck Check(const FormField& field, const QString& text, bool commit) const;
    void Take(const FormField& field, qint64 value);

    // After a committed crop field, in unsigned arithmetic as the values are held: an origin
    // past the preview goes back to 0, a size past it is cut, and a size larger than the
    // preview moves the origin so that the rectangle ends at the preview's edge. With the shape
    // kept, the other side then follows (KeepShape).
    void FitCrop(FieldEffect effect, std::uint32_t previewWidth, std::uint32_t previewHeight);
    // "Keep board shape": the crop keeps the board's aspect. Switched on, the crop's height
    // follows its width (within the preview).
    bool KeepsShape() const { return keepShape_; }
    void SetKeepShape(bool keep, std::uint32_t previewWidth, std::uint32_t previewHeight);
    // With the shape kept, the side that does not lead follows the other to the board's
    // aspect; both shrink when the crop would leave the preview.
    void KeepShape(bool widthLeads, std::uint32_t previewWidth, std::uint32_t previewHeight);

    // The crop as the preview reports it (four 16-bit fields, the height signed); false when it
    // is the crop already held.
    bool TakeReportedCrop(const QRect& crop);

    std::uint32_t BoardWidth() const { return BoardGeometryOf(job_).boardWidth; }
    std::uint32_t BoardHeight() const { return BoardGeometryOf(job_).boardHeight; }

    // The frame rate list, highest first.
    static std::span<const int> FpsChoices();
    // The entry shown for the job's rate: the highest not above it, else the first.
    int FpsIndex() const;
    void PickFps(int index);

private:
    ConvertParams job_;
    BoardFormat movieFormat_ = BoardFormat::Qmb2;
    BoardFormat stillFormat_ = BoardFormat::Qia;
    bool keepShape_ = false;
};
