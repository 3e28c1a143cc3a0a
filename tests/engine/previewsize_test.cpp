/*
 * Pins the preview arithmetic with a table of source sizes, then checks how the result is stored
 * in a MediaInfo and printed in the info line. The later tests reuse the table's 1920 x 1080 row,
 * so a change to the rounding shows up in all three.
 */
#include "engine/media/previewsize.h"
#include "engine/media/sourceload.h"

#include <gtest/gtest.h>

namespace {

// The scale is the smaller of 320 / width and 240 / height in per mille, truncated and capped at
// 1000. For 720 x 576 that is 240 / 576 = 416.67, so 416; 300 x 200 already fits and keeps 1000.
TEST(PreviewSize, ScalesInWholePerMilleAndRoundsTheHeightUpToEven) {
    const struct {
        int width, height, scale, previewWidth, previewHeight;
    } cases[] = {
        {1920, 1080, 166, 320, 180},
        {640, 480, 500, 320, 240},
        {321, 240, 996, 320, 240}, // 239 rounded up to even
        {320, 240, 1000, 320, 240},
        {300, 200, 1000, 300, 200},
        {319, 239, 1000, 319, 239}, // no rounding to even when not scaled
        {320, 241, 995, 318, 240},  // 239.8 truncated to 239, rounded up to 240
        {1280, 720, 250, 320, 180},
        {720, 576, 416, 300, 240}, // 240.19 truncated, 241 cleared to 240
        {100, 1000, 240, 24, 240},
        {4000, 30, 80, 320, 2}, // 2.43 truncated to 2, stays even
    };
    for (const auto& c : cases) {
        const PreviewSize size = PreviewSizeOf(c.width, c.height);
        EXPECT_EQ(size.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(size.width, c.previewWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.previewHeight) << c.width << "x" << c.height;
    }
}

TEST(PreviewSize, ApplyingSetsThePreviewFieldsOnly) {
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    // A value other than the default, so that resetting the whole struct would be noticed.
    media.frameCount = 7;
    ApplyPreviewSize(media);
    EXPECT_EQ(media.previewScale, 166);
    EXPECT_EQ(media.previewWidth, 320);
    EXPECT_EQ(media.previewHeight, 180);
    EXPECT_EQ(media.frameCount, 7);
}

TEST(SourceInfoLine, ShowsSourceAndPreviewWithTheScaleToOneDecimal) {
    MediaInfo media;
    media.width = 1920;
    media.height = 1080;
    ApplyPreviewSize(media);
    // 166 per mille is 0.166, shown as 0.2.
    EXPECT_EQ(SourceInfoLine(media, QStringLiteral("소스"), QStringLiteral("샘플")),
              QStringLiteral("소스 W:1920,H:1080 x 0.2 샘플 W:320,H:180"));
    // previewScale stays at its default here, and the line must still show 1.0.
    media = MediaInfo{};
    media.width = media.previewWidth = 300;
    media.height = media.previewHeight = 200;
    EXPECT_EQ(SourceInfoLine(media, "Source", "Sample"),
              QStringLiteral("Source W:300,H:200 x 1.0 Sample W:300,H:200"));
}

} // namespace
