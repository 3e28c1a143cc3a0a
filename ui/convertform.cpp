/*
 * Holds the converter's values and rules without touching a widget. Each row of the field table
 * ties an edit to its range and to a member of the job, so one Check and one Take serve every
 * field: Check turns text into a value or a message, and Take stores it unchecked. After a crop
 * field is stored, FitCrop brings the rectangle back into the preview and then lets KeepShape
 * restore the board's aspect. Movie and still formats are remembered apart, and the job's format
 * alone says which kind is in force.
 */
#include "ui/convertform.h"

#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "ui/boardshape.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP marks below, or the captions are looked up in
// vain.
constexpr char kContext[] = "CConvertDlg";
// The largest value a 32-bit unsigned member can hold, and so the ceiling for fields without an
// upper bound.
constexpr qint64 kUnsignedMax = 0xffffffffLL;
// A module count above its range up to this is reported and capped; beyond it, refused.
constexpr qint64 kReportedCapMax = 0x7fffffffLL;

// FpsIndex takes the first entry that fits, so the list must stay in descending order.
constexpr std::array kFpsChoices{50, 30, 25, 24, 16, 10};

using enum FieldEffect;

// The lambdas capture nothing and so convert to the row's function pointer. Each returns a
// FieldMember pointing into the job it was given, which must not outlive that job.
const std::array kFields{
    FormField{"modulesAcrossEdit", "modulesAcrossLabel", "modulesAcrossSpin",
              [](ConvertParams& p) -> FieldMember { return p.modulesAcross; }, kModulesMin,
              kModulesMax, AboveRange::ReportedThenCapped, BoardWidth, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "가로 모듈 수"),
              QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 가로 모듈 수")},
    FormField{"modulesDownEdit", "modulesDownLabel", "modulesDownSpin",
              [](ConvertParams& p) -> FieldMember { return p.modulesDown; }, kModulesMin,
              kModulesMax, AboveRange::ReportedThenCapped, BoardHeight, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "세로 모듈 수"),
              QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 세로 모듈 수")},
    FormField{"cropXEdit", "cropXLabel", nullptr,
              [](ConvertParams& p) -> FieldMember { return p.crop.x; }, 0, FormField::kUnbounded,
              AboveRange::Refused, CropX, false, QT_TRANSLATE_NOOP("CConvertDlg", "자르기 X"),
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 사각형의 왼쪽 끝 (미리보기 픽셀)")},
    FormField{"cropYEdit", "cropYLabel", nullptr,
              [](ConvertParams& p) -> FieldMember { return p.crop.y; }, 0, FormField::kUnbounded,
              AboveRange::Refused, CropY, false, QT_TRANSLATE_NOOP("CConvertDlg", "자르기 Y"),
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 사각형의 위쪽 끝 (미리보기 픽셀)")},
    FormField{"cropWEdit", "cropWLabel", nullptr,
              [](ConvertParams& p) -> FieldMember { return p.crop.width; }, 0,
              FormField::kUnbounded, AboveRange::Refused, CropWidth, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 폭"),
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 사각형의 폭 (미리보기 픽셀)")},
    FormField{"cropHEdit", "cropHLabel", nullptr,
              [](ConvertParams& p) -> FieldMember { return p.crop.height; }, 0,
              FormField::kUnbounded, AboveRange::Refused, CropHeight, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 높이"),
              QT_TRANSLATE_NOOP("CConvertDlg", "자르기 사각형의 높이 (미리보기 픽셀)")},
    FormField{"filterLevelEdit", nullptr, nullptr,
              [](ConvertParams& p) -> FieldMember { return p.filter.level; }, kFilterLevelMin,
              kFilterLevelMax, AboveRange::Refused, Filter, true,
              QT_TRANSLATE_NOOP("CConvertDlg", "필터 밝기"),
              QT_TRANSLATE_NOOP("CConvertDlg", "이 밝기보다 어두운 픽셀은 검게 됩니다")},
    FormField{"moduleWidthEdit", nullptr, "moduleWidthSpin",
              [](ConvertParams& p) -> FieldMember { return p.moduleWidth; }, kModuleSizeMin,
              kModuleSizeMax, AboveRange::Capped, BoardWidth, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "모듈 가로 픽셀 수"),
              QT_TRANSLATE_NOOP("CConvertDlg", "모듈 하나의 가로 픽셀 수")},
    FormField{"moduleHeightEdit", nullptr, "moduleHeightSpin",
              [](ConvertParams& p) -> FieldMember { return p.moduleHeight; }, kModuleSizeMin,
              kModuleSizeMax, AboveRange::Capped, BoardHeight, false,
              QT_TRANSLATE_NOOP("CConvertDlg", "모듈 세로 픽셀 수"),
              QT_TRANSLATE_NOOP("CConvertDlg", "모듈 하나의 세로 픽셀 수")},
};

QString Translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

} // namespace

// Exactly one of the two pointers is set, by the constructor that was used. The casts narrow
// silently, so the value must have been checked before.
void FieldMember::Set(qint64 value) {
    if (int_) {
        *int_ = static_cast<int>(value);
    } else {
        *unsigned_ = static_cast<std::uint32_t>(value);
    }
}

std::span<const FormField> ConvertForm::Fields() {
    return kFields;
}

const FormField* ConvertForm::Field(QStringView objectName) {
    for (const FormField& field : kFields) {
        if (objectName == QLatin1String(field.objectName)) {
            return &field;
        }
    }
    return nullptr;
}

QString ConvertForm::Caption(const FormField& field) {
    return Translated(field.caption);
}

QString ConvertForm::ToolTip(const FormField& field) {
    const QString description = Translated(field.description);
    if (!field.Bounded()) {
        return description;
    }
    // The arguments are filled in one after another, so a description, translated or not, must not
    // contain a marker such as %2 itself.
    return QCoreApplication::translate("CConvertDlg", "%1 (%2에서 %3)")
        .arg(description)
        .arg(field.lower)
        .arg(field.upper);
}

QString ConvertForm::RangeMessage(const FormField& field) {
    if (!field.Bounded()) {
        return QCoreApplication::translate("CConvertDlg", "%1: 0 이상의 정수를 입력하십시오.")
            .arg(Caption(field));
    }
    return QCoreApplication::translate("CConvertDlg", "%1: %2에서 %3 사이의 정수를 입력하십시오.")
        .arg(Caption(field))
        .arg(field.lower)
        .arg(field.upper);
}

void ConvertForm::SetJob(const ConvertParams& job) {
    // Only the choice of the job's own kind changes: a Qia job sets the still choice and leaves
    // the movie choice as it was.
    job_ = job;
    (IsStillFormat(job_.format) ? stillFormat_ : movieFormat_) = job_.format;
}

void ConvertForm::SetFormatChoices(BoardFormat movie, BoardFormat still) {
    // The job's format is not touched; SetSourceKind applies a choice to it.
    movieFormat_ = movie;
    stillFormat_ = still;
}

void ConvertForm::PickFormat(BoardFormat format) {
    const bool still = IsStillFormat(format);
    (still ? stillFormat_ : movieFormat_) = format;
    // A pick of the other kind is only remembered. With a Qmb2 job, picking Qib changes
    // stillFormat_ alone, and the job gets it at SetSourceKind(true).
    if (Still() == still) {
        job_.format = format;
    }
}

void ConvertForm::SetSourceKind(bool still) {
    job_.format = still ? stillFormat_ : movieFormat_;
}

bool ConvertForm::Still() const {
    return IsStillFormat(job_.format);
}

qint64 ConvertForm::Value(const FormField& field) const {
    // Only read through the member.
    return field.member(const_cast<ConvertParams&>(job_)).Get();
}

QString ConvertForm::ValueText(const FormField& field) const {
    return QString::number(Value(field));
}

FieldCheck ConvertForm::Check(const FormField& field, const QString& text, bool commit) const {
    bool ok = false;
    // Empty text, anything but a whole number and a number too large for 64 bits all leave ok
    // false, and the field is then reported and not taken.
    const qlonglong parsed = text.trimmed().toLongLong(&ok);
    const bool capped = commit && field.above == AboveRange::Capped;
    // A Capped field on commit counts as in range even above its upper bound, so it is cut without
    // a message. Bounded is tested before the comparison because an unbounded row has upper at -1,
    // which every valid value would exceed.
    const bool inRange = ok && parsed >= field.lower &&
                         (!field.Bounded() || capped || parsed <= field.upper) &&
                         parsed <= kUnsignedMax;
    // Lets a value be both taken and reported. With an upper bound of 1024, committing 2000 shows
    // the message and yields 1024; without commit the same text is reported and not taken.
    const bool reportedCap = commit && ok && field.above == AboveRange::ReportedThenCapped &&
                             parsed > field.upper && parsed <= kReportedCapMax;
    FieldCheck check;
    check.taken = inRange || reportedCap;
    check.report = !inRange;
    if (check.report) {
        check.message = RangeMessage(field);
    }
    if (check.taken) {
        // This is where the cut happens, for both capping rules.
        check.value = std::min<qlonglong>(parsed, field.Bounded() ? field.upper : kUnsignedMax);
    }
    return check;
}

void ConvertForm::Take(const FormField& field, qint64 value) {
    field.member(job_).Set(value);
}

void ConvertForm::FitCrop(FieldEffect effect, std::uint32_t previewWidth,
                          std::uint32_t previewHeight) {
    // A changed origin wins over the size. With a limit of 320, origin 300 and size 100 give size
    // 20, and origin 400 goes back to 0. An origin of exactly 320 stays and leaves size 0. The
    // first test also keeps limit - pos from going below zero.
    auto origin = [](std::uint32_t& pos, std::uint32_t& size, std::uint32_t limit) {
        if (pos > limit) {
            pos = 0;
        }
        if (pos + size > limit) {
            size = limit - pos;
        }
    };
    // A changed size wins over the origin. With a limit of 320, size 100 at 300 moves the origin
    // to 220, and size 400 is cut to 320 with the origin at 0.
    auto extent = [](std::uint32_t& pos, std::uint32_t& size, std::uint32_t limit) {
        if (size > limit) {
            size = limit;
        }
        if (size + pos > limit) {
            pos = limit - size;
        }
    };
    CropRect& crop = job_.crop;
    switch (effect) {
    case CropX:
        origin(crop.x, crop.width, previewWidth);
        break;
    case CropY:
        origin(crop.y, crop.height, previewHeight);
        break;
    case CropWidth:
        extent(crop.x, crop.width, previewWidth);
        break;
    case CropHeight:
        extent(crop.y, crop.height, previewHeight);
        break;
    // Board and filter fields leave the crop alone, its shape included.
    default:
        return;
    }
    // The axis just edited leads and the other side follows it, so the number the user typed is
    // the one kept where there is room.
    KeepShape(effect == CropX || effect == CropWidth, previewWidth, previewHeight);
}

bool ConvertForm::TakeReportedCrop(const QRect& crop) {
    // The casts wrap instead of clamping: a width of -1 becomes 65535, while a height of -1 is
    // sign-extended and becomes 4294967295.
    const CropRect reported{static_cast<std::uint16_t>(crop.x()),
                            static_cast<std::uint16_t>(crop.y()),
                            static_cast<std::uint16_t>(crop.width()),
                            static_cast<std::uint32_t>(static_cast<std::int32_t>(
                                static_cast<std::int16_t>(crop.height())))};
    if (reported == job_.crop) {
        return false;
    }
    job_.crop = reported;
    return true;
}

void ConvertForm::SetKeepShape(bool keep, std::uint32_t previewWidth, std::uint32_t previewHeight) {
    // Set before the call, since KeepShape returns at once when the flag is off; switching off
    // therefore leaves the crop as it is.
    keepShape_ = keep;
    KeepShape(true, previewWidth, previewHeight);
}

void ConvertForm::KeepShape(bool widthLeads, std::uint32_t previewWidth,
                            std::uint32_t previewHeight) {
    const QSize board(static_cast<int>(BoardWidth()), static_cast<int>(BoardHeight()));
    CropRect& crop = job_.crop;
    // An empty board has no aspect to keep, and an origin at or past the preview's edge would
    // leave no room or wrap the unsigned subtraction below. A preview of zero size ends here too.
    if (!keepShape_ || board.isEmpty() || crop.x >= previewWidth || crop.y >= previewHeight) {
        return;
    }
    // What is left right of and below the origin: a 320 by 240 preview with the crop at 100, 40
    // leaves 220 by 200.
    const QSize room(int(previewWidth - crop.x), int(previewHeight - crop.y));
    const QSize shaped =
        BoardShapedSize(QSize(int(crop.width), int(crop.height)), widthLeads, board, room);
    crop.width = std::uint32_t(shaped.width());
    crop.height = std::uint32_t(shaped.height());
}

std::span<const int> ConvertForm::FpsChoices() {
    return kFpsChoices;
}

// A rate of 29 passes over 50 and 30 and shows 25, index 2. A rate under 10 fits no entry and
// shows index 0.
int ConvertForm::FpsIndex() const {
    for (int i = 0; i < int(kFpsChoices.size()); ++i) {
        if (kFpsChoices[std::size_t(i)] <= job_.fps) {
            return i;
        }
    }
    return 0;
}

void ConvertForm::PickFps(int index) {
    // The remainder keeps any index inside the list; 6 comes round to entry 0.
    job_.fps = kFpsChoices[std::size_t(index) % kFpsChoices.size()];
}
