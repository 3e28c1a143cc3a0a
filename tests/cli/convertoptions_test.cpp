/*
 * Checks ParseConvertOptions on argument lists alone, without starting the program. Lines that
 * must succeed go through Parse, and the tests then read the job's fields and the table row that
 * FormatFor returns for that job. Lines that must fail call the parser directly, because there the
 * error text itself is compared.
 */
#include "cli/convertoptions.h"
#include "engine/board/formattable.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Holds the parser to one rule on each call: a value comes with an empty error, and no value comes
// with a text. The check does not stop the test, so callers still need ASSERT_TRUE before they
// dereference the result.
std::optional<ConvertOptions> Parse(const QStringList& args) {
    QString error;
    auto options = ParseConvertOptions(args, error);
    EXPECT_EQ(options.has_value(), error.isEmpty()) << qPrintable(error);
    return options;
}

TEST(ConvertOptions, DefaultsAreAnEightByFourBoardOf16PixelModulesAt30Fps) {
    const auto o = Parse({"in.mp4", "/out/a.qmb"});
    ASSERT_TRUE(o);
    // A relative source is resolved against the current folder; the output was given as an
    // absolute path and comes back unchanged.
    EXPECT_EQ(o->job.sourcePath, QDir::current().absoluteFilePath("in.mp4"));
    EXPECT_EQ(o->job.outputPath, QStringLiteral("/out/a.qmb"));
    EXPECT_STREQ(FormatFor(o->job).extension, ".qmb");
    EXPECT_EQ(o->job.modulesAcross, 8);
    EXPECT_EQ(o->job.modulesDown, 4);
    EXPECT_EQ(o->job.moduleWidth, 16u);
    EXPECT_EQ(o->job.moduleHeight, 16u);
    EXPECT_EQ(o->job.fps, 30);
    EXPECT_TRUE(o->wholePreview);
    EXPECT_FALSE(o->job.filter.enabled);
    EXPECT_NE(o->job.format, BoardFormat::Qmc1);
}

TEST(ConvertOptions, ReadsEveryOption) {
    // Options may stand before, between and after the two paths, with the value as its own
    // argument or joined by =. The capital X in a size and the capital extension are accepted too.
    const auto o = Parse({"--modules", "16x2", "in.png", "--module-size", "32X8", "--fps=24",
                          "--crop", "10,20,300,150", "--filter", "40", "out.QIB"});
    ASSERT_TRUE(o);
    EXPECT_STREQ(FormatFor(o->job).extension, ".qib");
    EXPECT_EQ(o->job.modulesAcross, 16);
    EXPECT_EQ(o->job.modulesDown, 2);
    EXPECT_EQ(o->job.moduleWidth, 32u);
    EXPECT_EQ(o->job.moduleHeight, 8u);
    EXPECT_EQ(o->job.fps, 24);
    // An explicit --crop clears wholePreview, which is set by default.
    EXPECT_FALSE(o->wholePreview);
    EXPECT_EQ(o->job.crop.x, 10u);
    EXPECT_EQ(o->job.crop.y, 20u);
    EXPECT_EQ(o->job.crop.width, 300u);
    EXPECT_EQ(o->job.crop.height, 150u);
    EXPECT_TRUE(o->job.filter.enabled);
    EXPECT_EQ(o->job.filter.level, 40);
}

// The extension picks the format, except that .qmb stands for two: Qmb2 by default and Qmc1 with
// --qmc1.
TEST(ConvertOptions, TheExtensionSelectsTheFormatField) {
    const struct {
        QStringList args;
        const char* extension;
        bool forImages;
        BoardFormat format;
    } cases[] = {
        {{"a", "b.qmb"}, ".qmb", false, BoardFormat::Qmb2},
        {{"a", "b.qmb", "--qmc1"}, ".qmb", false, BoardFormat::Qmc1},
        {{"a", "b.qma"}, ".qma", false, BoardFormat::Qma},
        {{"a", "b.qmd"}, ".qmd", false, BoardFormat::Qmd},
        {{"a", "b.qia"}, ".qia", true, BoardFormat::Qia},
        {{"a", "b.qib"}, ".qib", true, BoardFormat::Qib},
    };
    for (const auto& c : cases) {
        const auto o = Parse(c.args);
        ASSERT_TRUE(o) << qPrintable(c.args.join(' '));
        EXPECT_EQ(o->job.format, c.format) << c.extension;
        // The format picks its row of the job's table.
        EXPECT_STREQ(FormatFor(o->job).extension, c.extension);
        EXPECT_EQ(IsStillFormat(o->job.format), c.forImages) << c.extension;
    }
}

// Each text is a fragment of the message, so the wording around it may change. A wrong value has
// to be answered with the name of its option, which tells the user where to look.
TEST(ConvertOptions, WrongCommandLinesSayWhatIsWrong) {
    const struct {
        QStringList args;
        const char* mentions;
    } cases[] = {
        {{"a.mp4"}, "convert takes one SOURCE and one OUTPUT, got 1"},
        {{"a.mp4", "b.qmb", "c.qmb"}, "convert takes one SOURCE and one OUTPUT, got 3"},
        {{"a.mp4", "b.mp4"}, ".qmb, .qma or .qmd"},
        {{"a.mp4", "b"}, ".qmb, .qma or .qmd"},
        {{"a.mp4", "b.qmb", "--modules", "8"}, "--modules"},
        {{"a.mp4", "b.qmb", "--modules", "0x4"}, "--modules"},
        {{"a.mp4", "b.qmb", "--modules", "1025x1"}, "--modules"},
        {{"a.mp4", "b.qmb", "--module-size", "65x16"}, "--module-size"},
        {{"a.mp4", "b.qmb", "--module-size", "16x"}, "--module-size"},
        {{"a.mp4", "b.qmb", "--fps", "0"}, "--fps"},
        {{"a.mp4", "b.qmb", "--fps", "thirty"}, "--fps"},
        {{"a.mp4", "b.qmb", "--crop", "1,2,3"}, "--crop"},
        {{"a.mp4", "b.qmb", "--crop", "0,0,0,10"}, "--crop"},
        {{"a.mp4", "b.qmb", "--crop", "-1,0,10,10"}, "--crop"},
        {{"a.png", "b.qia", "--filter", "101"}, "--filter"},
        {{"a.mp4", "b.qma", "--qmc1"}, "--qmc1"},
        {{"a.mp4", "b.qmb", "--speed", "2"}, "speed"},
        {{"a.mp4", "b.qmb", "--fps"}, "fps"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseConvertOptions(c.args, error)) << qPrintable(c.args.join(' '));
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions)))
            << qPrintable(c.args.join(' ')) << ": " << qPrintable(error);
    }
}

} // namespace
