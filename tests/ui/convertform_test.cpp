#include "ui/convertform.h"

#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/media/mediainfo.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

const FormField& FieldNamed(const char* name) {
    const FormField* field = ConvertForm::Field(QString::fromLatin1(name));
    if (!field) {
        ADD_FAILURE() << "no field " << name;
        static const FormField none = ConvertForm::Fields()[0];
        return none;
    }
    return *field;
}

// A job that passes CheckJob on a 320 x 180 preview: a still with the filter on, so that every
// field counts.
ConvertParams ValidStillJob() {
    ConvertParams job;
    job.format = BoardFormat::Qia;
    job.filter = {true, 50};
    job.crop = {0, 0, 320, 180};
    return job;
}

MediaInfo Preview320x180() {
    MediaInfo media;
    media.previewWidth = 320;
    media.previewHeight = 180;
    return media;
}

} // namespace

// Each row writes its own member and no other: a distinct value per field reads back from its
// row alone.
TEST(ConvertForm, EachFieldHoldsAMemberOfItsOwn) {
    ConvertForm form;
    QSet<QString> names;
    qint64 value = 2;
    for (const FormField& field : ConvertForm::Fields()) {
        EXPECT_FALSE(names.contains(QLatin1String(field.objectName))) << field.objectName;
        names << QLatin1String(field.objectName);
        form.Take(field, value++);
    }
    value = 2;
    for (const FormField& field : ConvertForm::Fields()) {
        EXPECT_EQ(form.Value(field), value) << field.objectName;
        EXPECT_EQ(form.ValueText(field), QString::number(value)) << field.objectName;
        ++value;
    }
}

// A bounded field's range is the job check's: its ends pass CheckJob, one past either end is
// refused.
TEST(ConvertForm, RangesAreTheJobChecks) {
    const MediaInfo media = Preview320x180();
    for (const FormField& field : ConvertForm::Fields()) {
        if (!field.Bounded()) {
            continue;
        }
        for (const auto& [value, passes] : {std::pair{field.lower, true},
                                            {field.upper, true},
                                            {field.lower - 1, false},
                                            {field.upper + 1, false}}) {
            if (value < 0) {
                continue; // an unsigned member cannot hold it
            }
            ConvertForm form;
            form.SetJob(ValidStillJob());
            form.Take(field, value);
            EXPECT_EQ(bool(CheckJob(form.Job(), media)), passes)
                << field.objectName << " = " << value;
        }
    }
}

struct CheckCase {
    const char* field;
    const char* text;
    bool commit;
    bool taken;
    bool report;
    qint64 value; // when taken
};

// A commit caps module counts (after a message) and sizes (silently); Convert refuses both. The
// crop has no upper bound but the 32-bit member.
TEST(ConvertForm, ChecksTheTextAgainstTheRow) {
    const CheckCase cases[] = {
        {"modulesAcrossEdit", "12", true, true, false, 12},
        {"modulesAcrossEdit", " 12 ", false, true, false, 12},
        {"modulesAcrossEdit", "2000", true, true, true, 1024},
        {"modulesAcrossEdit", "2000", false, false, true, 0},
        {"modulesDownEdit", "0", true, false, true, 0},
        {"modulesDownEdit", "3000000000", true, false, true, 0},
        {"moduleWidthEdit", "100", true, true, false, 64},
        {"moduleWidthEdit", "100", false, false, true, 0},
        {"moduleHeightEdit", "", true, false, true, 0},
        {"moduleHeightEdit", "0", true, false, true, 0},
        {"cropXEdit", "4294967295", false, true, false, 4294967295LL},
        {"cropXEdit", "4294967296", true, false, true, 0},
        {"cropWEdit", "-1", true, false, true, 0},
        {"cropHEdit", "1x", true, false, true, 0},
        {"filterLevelEdit", "100", true, true, false, 100},
        {"filterLevelEdit", "101", true, false, true, 0},
    };
    ConvertForm form;
    for (const CheckCase& c : cases) {
        const FormField& field = FieldNamed(c.field);
        const FieldCheck check = form.Check(field, QString::fromLatin1(c.text), c.commit);
        const std::string what = std::string(c.field) + " \"" + c.text + "\"";
        EXPECT_EQ(check.taken, c.taken) << what;
        EXPECT_EQ(check.report, c.report) << what;
        EXPECT_EQ(check.message, c.report ? ConvertForm::RangeMessage(field) : QString()) << what;
        if (c.taken) {
            EXPECT_EQ(check.value, c.value) << what;
        }
    }
}

TEST(ConvertForm, MessagesAndTooltipsNameTheFieldAndItsRange) {
    EXPECT_EQ(ConvertForm::RangeMessage(FieldNamed("modulesAcrossEdit")),
              QStringLiteral("가로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."));
    EXPECT_EQ(ConvertForm::RangeMessage(FieldNamed("moduleWidthEdit")),
              QStringLiteral("모듈 가로 픽셀 수: 1에서 64 사이의 정수를 입력하십시오."));
    EXPECT_EQ(ConvertForm::RangeMessage(FieldNamed("cropYEdit")),
              QStringLiteral("자르기 Y: 0 이상의 정수를 입력하십시오."));
    EXPECT_EQ(ConvertForm::ToolTip(FieldNamed("modulesDownEdit")),
              QStringLiteral("전광판의 세로 모듈 수 (1에서 1024)"));
    EXPECT_EQ(ConvertForm::ToolTip(FieldNamed("cropXEdit")),
              QStringLiteral("자르기 사각형의 왼쪽 끝 (미리보기 픽셀)"));
}

struct FitCase {
    CropRect start;
    const char* field;
    std::uint32_t typed;
    CropRect result;
};

// The crop arithmetic against a 320 x 180 preview, in the unsigned values the job holds.
TEST(ConvertForm, ACommittedCropFieldKeepsTheRectangleInThePreview) {
    const FitCase cases[] = {
        {{10, 0, 100, 50}, "cropXEdit", 400, {0, 0, 100, 50}},
        {{0, 0, 100, 50}, "cropXEdit", 300, {300, 0, 20, 50}},
        {{0, 0, 100, 50}, "cropXEdit", 320, {320, 0, 0, 50}},
        {{0, 0, 100, 50}, "cropYEdit", 170, {0, 170, 100, 10}},
        {{100, 0, 50, 50}, "cropWEdit", 400, {0, 0, 320, 50}},
        {{100, 0, 50, 50}, "cropWEdit", 250, {70, 0, 250, 50}},
        {{0, 50, 50, 50}, "cropHEdit", 200, {0, 0, 50, 180}},
        {{0, 0, 50, 50}, "cropHEdit", 100, {0, 0, 50, 100}},
    };
    for (const FitCase& c : cases) {
        ConvertForm form;
        form.Job().crop = c.start;
        const FormField& field = FieldNamed(c.field);
        form.Take(field, c.typed);
        form.FitCrop(field.effect, 320, 180);
        EXPECT_EQ(form.Job().crop, c.result) << c.field << " " << c.typed;
    }
}

// With the board's shape kept (8 x 4 modules of 16 pixels: 2:1), the side typed leads and the
// other follows it within the 320 x 180 preview; an origin leads with its own axis' side.
TEST(ConvertForm, AKeptShapeMakesTheOtherSideFollow) {
    const FitCase cases[] = {
        {{0, 0, 100, 100}, "cropWEdit", 101, {0, 0, 101, 51}},
        {{0, 0, 100, 100}, "cropHEdit", 70, {0, 0, 140, 70}},
        {{0, 0, 100, 50}, "cropWEdit", 400, {0, 0, 320, 160}},
        {{0, 100, 100, 50}, "cropWEdit", 200, {0, 100, 160, 80}}, // the height is cut first
        {{0, 0, 100, 50}, "cropYEdit", 150, {0, 150, 60, 30}},    // past the bottom: shrinks
        {{0, 0, 100, 50}, "cropXEdit", 300, {300, 0, 20, 10}},    // cut at the right edge
        {{250, 0, 60, 30}, "cropHEdit", 100, {250, 0, 70, 35}},   // no room across for 200
    };
    for (const FitCase& c : cases) {
        ConvertForm form;
        form.Job().modulesAcross = 8;
        form.Job().modulesDown = 4;
        form.Job().moduleWidth = 16;
        form.Job().moduleHeight = 16;
        form.Job().crop = c.start;
        form.SetKeepShape(true, 320, 180);
        form.Job().crop = c.start;
        const FormField& field = FieldNamed(c.field);
        form.Take(field, c.typed);
        form.FitCrop(field.effect, 320, 180);
        EXPECT_EQ(form.Job().crop, c.result) << c.field << " " << c.typed;
    }
    // Switched on, the height follows the width; off, nothing follows.
    ConvertForm form;
    form.Job().modulesAcross = 4;
    form.Job().modulesDown = 4;
    form.Job().crop = {10, 10, 100, 50};
    form.SetKeepShape(true, 320, 180);
    EXPECT_EQ(form.Job().crop, (CropRect{10, 10, 100, 100}));
    form.SetKeepShape(false, 320, 180);
    form.Take(FieldNamed("cropWEdit"), 30);
    form.FitCrop(FieldEffect::CropWidth, 320, 180);
    EXPECT_EQ(form.Job().crop, (CropRect{10, 10, 30, 100}));
}

// The preview reports 16-bit fields with a signed height; the same crop again is no change.
TEST(ConvertForm, AReportedCropIsTakenOnlyWhenItChanged) {
    ConvertForm form;
    EXPECT_TRUE(form.TakeReportedCrop(QRect(1, 2, 30, 40)));
    EXPECT_EQ(form.Job().crop, (CropRect{1, 2, 30, 40}));
    EXPECT_FALSE(form.TakeReportedCrop(QRect(1, 2, 30, 40)));
    EXPECT_TRUE(form.TakeReportedCrop(QRect(70000, 0, 10, 0)));
    EXPECT_EQ(form.Job().crop.x, 70000u - 65536u);
    EXPECT_EQ(form.Job().crop.height, 0u);
    EXPECT_TRUE(form.TakeReportedCrop(QRect(0, 0, 10, 40000)));
    EXPECT_EQ(form.Job().crop.height, 0xffffffffu - (65536u - 40000u) + 1u);
}

// The movie and still buttons each keep their choice; the job takes the one of its source's
// kind.
TEST(ConvertForm, TheJobsFormatIsTheChoiceOfItsSourcesKind) {
    ConvertForm form;
    form.SetFormatChoices(BoardFormat::Qma, BoardFormat::Qib);
    form.SetSourceKind(false);
    EXPECT_EQ(form.Job().format, BoardFormat::Qma);
    form.PickFormat(BoardFormat::Qia); // a still button while a movie is loaded
    EXPECT_EQ(form.Job().format, BoardFormat::Qma);
    EXPECT_EQ(form.StillFormat(), BoardFormat::Qia);
    form.PickFormat(BoardFormat::Qmd);
    EXPECT_EQ(form.Job().format, BoardFormat::Qmd);
    form.SetSourceKind(true);
    EXPECT_EQ(form.Job().format, BoardFormat::Qia);
    EXPECT_TRUE(form.Still());
    ConvertParams job;
    job.format = BoardFormat::Qib;
    form.SetJob(job);
    EXPECT_EQ(form.StillFormat(), BoardFormat::Qib);
    EXPECT_EQ(form.MovieFormat(), BoardFormat::Qmd);
    // The filter counts only for a still.
    EXPECT_TRUE(form.Counts(FieldNamed("filterLevelEdit")));
    form.SetSourceKind(false);
    EXPECT_FALSE(form.Counts(FieldNamed("filterLevelEdit")));
    EXPECT_TRUE(form.Counts(FieldNamed("cropXEdit")));
}

TEST(ConvertForm, TheFrameRateListShowsTheHighestEntryNotAboveTheRate) {
    const std::pair<int, int> cases[] = {{25, 25}, {27, 25}, {24, 24}, {60, 50},
                                         {16, 16}, {10, 10}, {5, 50}};
    for (const auto& [rate, shown] : cases) {
        ConvertForm form;
        form.Job().fps = rate;
        EXPECT_EQ(ConvertForm::FpsChoices()[std::size_t(form.FpsIndex())], shown) << rate;
    }
    ConvertForm form;
    form.PickFps(3);
    EXPECT_EQ(form.Job().fps, ConvertForm::FpsChoices()[3]);
}
