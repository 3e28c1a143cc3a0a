// The board's colour correction: one table, and the encoder's lutrgb filter with its formula.
#include "engine/media/correctionfilter.h"
#include "engine/media/mediacommands.h"
#include "engine/picture/colourcorrection.h"

#include "tempfolder.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks that the correction formula, 255 x brightness x gain x (value / 255)^gamma, rounded and
// clipped to 0..255, gives the same result in the in-memory table and in the filter text handed to
// ffmpeg. The first tests compare the table with worked numbers, the next compare the filter text
// and its place in the encode arguments, and the last runs ffmpeg on a ramp and compares its
// pixels with the table. Corrections are built switched on by a small helper, with brightness and
// gains in percent; the switched-off ones are written out in full.
ColourCorrection On(std::array<double, 3> gamma, int brightness, std::array<int, 3> white) {
    return {true, gamma, brightness, white};
}

TEST(ColourLut, EachChannelFollowsTheFormulaRoundedAndClipped) {
    struct Case {
        ColourCorrection c;
        int in;
        std::array<int, 3> out; // red, green, blue
    } cases[] = {
        // 255 x (128 / 255)^2.5 = 45.52
        {On({2.5, 2.5, 2.5}, 100, {100, 100, 100}), 128, {46, 46, 46}},
        {On({2.5, 2.5, 2.5}, 100, {100, 100, 100}), 255, {255, 255, 255}},
        {On({2.5, 2.5, 2.5}, 100, {100, 100, 100}), 0, {0, 0, 0}},
        // brightness 50 %: 127.5 rounds away from zero
        {On({1, 1, 1}, 50, {100, 100, 100}), 255, {128, 128, 128}},
        // the gains per channel: 255 x 0.8 x {1, 0.9, 0.5}
        {On({1, 1, 1}, 80, {100, 90, 50}), 255, {204, 184, 102}},
        // one gamma per channel: 255 x 0.5^{1, 2, 4}, from 127.5
        {On({1, 2, 4}, 100, {100, 100, 100}), 0, {0, 0, 0}},
        {On({1, 2, 4}, 100, {100, 100, 100}), 64, {64, 16, 1}},
        // off: the stored values change nothing
        {{false, {2.5, 2.5, 2.5}, 10, {50, 50, 50}}, 200, {200, 200, 200}},
    };
    // One input goes to all three channels, so mixed-up channels show only where the outputs
    // differ: 255 x 0.8 x 0.9 = 183.6 gives green 184 beside red 204 and blue 102.
    for (const Case& c : cases) {
        const ColourLut lut(c.c);
        EXPECT_EQ(lut.Red(c.in), c.out[0]) << c.in;
        EXPECT_EQ(lut.Green(c.in), c.out[1]) << c.in;
        EXPECT_EQ(lut.Blue(c.in), c.out[2]) << c.in;
        // qRgb sets alpha to 255, so this also requires an opaque pixel to stay opaque.
        EXPECT_EQ(lut.Apply(qRgb(c.in, c.in, c.in)), qRgb(c.out[0], c.out[1], c.out[2]));
    }
}

TEST(ColourLut, OffOrNeutralChangesNoPixelAndAddsNoFilter) {
    const ColourCorrection neutral = On({1, 1, 1}, 100, {100, 100, 100});
    const ColourCorrection storedOff{false, {2.5, 2.5, 2.5}, 80, {100, 95, 90}};
    // The switch wins over the stored values, and a switched-on correction with gamma 1 and 100 %
    // everywhere counts as no correction. Both give an empty filter text, which is how the encode
    // is told to add nothing.
    for (const ColourCorrection& c : {ColourCorrection(), neutral, storedOff}) {
        EXPECT_TRUE(ColourLut(c).IsIdentity());
        EXPECT_FALSE(CorrectionChangesPixels(c));
        EXPECT_TRUE(ColourCorrectionFilter(c).isEmpty());
        EXPECT_TRUE(BoardEncodeFilters(c).isEmpty());
    }
    EXPECT_TRUE(CorrectionChangesPixels(On({2.5, 2.5, 2.5}, 100, {100, 100, 100})));
    // One percent on one channel is enough to count as a change: blue 255 becomes 252.45, so 252.
    EXPECT_TRUE(CorrectionChangesPixels(On({1, 1, 1}, 100, {100, 100, 99})));
}

TEST(ColourCorrectionFilter, IsOneLutrgbWithTheTableFormulaPerChannel) {
    // Brightness and gain are folded into one factor per channel: 255 x 0.5 = 127.5 for red and
    // green, and 127.5 x 0.8 = 102 for blue.
    const ColourCorrection c = On({2, 2.5, 3}, 50, {100, 100, 80});
    // A bare comma would end the filter in an ffmpeg filter chain, so each comma inside the
    // expressions carries a backslash, written as two in C++.
    const QString channels = QStringLiteral("r=clip(round(127.5*pow(val/255\\,2))\\,0\\,255):"
                                            "g=clip(round(127.5*pow(val/255\\,2.5))\\,0\\,255):"
                                            "b=clip(round(102*pow(val/255\\,3))\\,0\\,255)");
    EXPECT_EQ(ColourCorrectionFilter(c), QStringLiteral("lutrgb=") + channels);
    EXPECT_EQ(BoardEncodeFilters(c), QStringLiteral("format=rgb24,lutrgb=threads=1:") + channels +
                                         QStringLiteral(",scale=threads=1,format=yuv420p"));
}

// The board's filter works on the board's pixels: after the source's filters, the crop and the
// scale, in every form of the encode.
TEST(ColourCorrectionFilter, GoesAfterTheScaleOfEveryEncode) {
    const QString lut = QStringLiteral("lutrgb=r=val");
    const QString chain = QStringLiteral("yadif");
    // The crop arguments come as x, y, width, height, but ffmpeg's crop takes width:height:x:y, so
    // 10, 20, 300, 150 turns into 300:150:10:20.
    const struct {
        QStringList args;
        QString filters;
    } cases[] = {
        {EncodeScaledArguments("/m/a.mp4", "/m/a.264", 30, 128, 64, chain, lut),
         "yadif,scale=128:64,lutrgb=r=val"},
        {EncodeScaledArguments("/m/a.gif", "/m/a.264", 30, 128, 64, {}, lut),
         "scale=128:64,lutrgb=r=val"},
        {EncodeCroppedArguments("/m/a.mp4", "/m/a.264", 24, 128, 64, 10, 20, 300, 150, chain, lut),
         "yadif,crop=300:150:10:20,scale=128:64,lutrgb=r=val"},
    };
    for (const auto& c : cases) {
        // indexOf gives -1 for an absent option, so the larger index is the spelling that is in
        // use.
        const qsizetype option = std::max(c.args.indexOf(QStringLiteral("-vf")),
                                          c.args.indexOf(QStringLiteral("-filter:v")));
        ASSERT_GE(option, 0);
        EXPECT_EQ(c.args.value(option + 1), c.filters);
    }
    EXPECT_EQ(EncodeScaledArguments("/m/a.mp4", "/m/a.264", 30, 128, 64, chain, {}),
              EncodeScaledArguments("/m/a.mp4", "/m/a.264", 30, 128, 64, chain));
}

// ffmpeg's lutrgb gives the table's values on every input value of every channel.
TEST(ColourCorrectionFilter, FfmpegGivesTheTableOnAFullRamp) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is needed";
    }
    TempFolder folder;
    QImage ramp(256, 1, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        // Since 7 and 256 share no factor, x * 7 mod 256 takes each value once, so blue gets a
        // full ramp too, in another order than red and green.
        ramp.setPixel(x, 0, qRgb(x, 255 - x, (x * 7) % 256));
    }
    const QString in = folder.File(QStringLiteral("ramp.bmp"));
    ASSERT_TRUE(ramp.save(in, "BMP"));
    const ColourCorrection cases[] = {
        On({2.5, 2.5, 2.5}, 100, {100, 100, 100}),
        On({2.2, 2.45, 2.6}, 80, {100, 95, 90}),
        On({1, 1, 1}, 10, {50, 75, 100}),
        On({4, 1.3, 3.7}, 55, {63, 100, 88}),
    };
    for (const ColourCorrection& c : cases) {
        const QString out = folder.File(QStringLiteral("out.bmp"));
        QProcess run;
        run.start(ffmpeg, {"-v", "error", "-y", "-i", in, "-vf", ColourCorrectionFilter(c),
                           "-pix_fmt", "bgr24", out});
        // The exit code is read only once the process has finished; a timeout fails the test
        // first.
        ASSERT_TRUE(run.waitForFinished(60000) && run.exitCode() == 0)
            << run.readAllStandardError().toStdString();
        const QImage got(out);
        // An output that cannot be read loads as a null image of size 0 x 0 and stops here, before
        // its pixels are read.
        ASSERT_EQ(got.size(), ramp.size());
        const ColourLut lut(c);
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(got.pixel(x, 0), lut.Apply(ramp.pixel(x, 0)))
                << "value " << x << " of " << qPrintable(ColourCorrectionFilter(c));
        }
    }
}

} // namespace
