#include "cli/convertoptions.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

std::optional<ConvertOptions> Parse(const QStringList& args) {
    QString error;
    auto options = ParseConvertOptions(args, error);
    EXPECT_EQ(options.has_value(), error.isEmpty()) << qPrintable(error);
    return options;
}

TEST(ConvertOptions, DefaultsAreAnEightByFourBoardOf16PixelModulesAt30Fps) {
    const auto o = Parse({"in.mp4", "/out/a.qmb"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->sourcePath, QDir::current().absoluteFilePath("in.mp4"));
    EXPECT_EQ(o->outputPath, QStringLiteral("/out/a.qmb"));
    EXPECT_STREQ(o->format->extension, ".qmb");
    EXPECT_EQ(o->modulesAcross, 8);
    EXPECT_EQ(o->modulesDown, 4);
    EXPECT_EQ(o->moduleWidth, 16);
    EXPECT_EQ(o->moduleHeight, 16);
    EXPECT_EQ(o->fps, 30);
    EXPECT_TRUE(o->wholePreview);
    EXPECT_FALSE(o->filterEnabled);
    EXPECT_FALSE(o->qmc1);
}

TEST(ConvertOptions, ReadsEveryOption) {
    const auto o = Parse({"--modules", "16x2", "in.png", "--module-size", "32X8", "--fps=24",
                          "--crop", "10,20,300,150", "--filter", "40", "out.QIB"});
    ASSERT_TRUE(o);
    EXPECT_STREQ(o->format->extension, ".qib");
    EXPECT_EQ(o->modulesAcross, 16);
    EXPECT_EQ(o->modulesDown, 2);
    EXPECT_EQ(o->moduleWidth, 32);
    EXPECT_EQ(o->moduleHeight, 8);
    EXPECT_EQ(o->fps, 24);
    EXPECT_FALSE(o->wholePreview);
    EXPECT_EQ(o->cropX, 10);
    EXPECT_EQ(o->cropY, 20);
    EXPECT_EQ(o->cropW, 300);
    EXPECT_EQ(o->cropH, 150);
    EXPECT_TRUE(o->filterEnabled);
    EXPECT_EQ(o->filterLevel, 40);
}

TEST(ConvertOptions, TheExtensionSelectsTheFormatField) {
    const struct {
        QStringList args;
        const char* extension;
        bool forImages;
        int field;
    } cases[] = {
        {{"a", "b.qmb"}, ".qmb", false, 0}, {{"a", "b.qmb", "--qmc1"}, ".qmb", false, 3},
        {{"a", "b.qma"}, ".qma", false, 1}, {{"a", "b.qmd"}, ".qmd", false, 2},
        {{"a", "b.qia"}, ".qia", true, 0},  {{"a", "b.qib"}, ".qib", true, 1},
    };
    for (const auto& c : cases) {
        const auto o = Parse(c.args);
        ASSERT_TRUE(o) << qPrintable(c.args.join(' '));
        EXPECT_STREQ(o->format->extension, c.extension);
        EXPECT_EQ(o->format->forImages, c.forImages);
        const int field = FormatFieldFor(*o);
        EXPECT_EQ(field, c.field) << c.extension;
        // The value picks the same row of the job's table.
        ConvertParams p;
        p.sourceIsImage = c.forImages;
        (c.forImages ? p.imageFormat : p.movieFormat) = field;
        EXPECT_EQ(&FormatFor(p), o->format) << c.extension;
    }
}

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
