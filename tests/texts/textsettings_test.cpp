#include "texts/textsettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TextSettings, TheStoredTextComesBackWithItsStyle) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("s.ini"), QSettings::IniFormat);
    TextSpec spec;
    spec.message = QStringLiteral("세일 50 %\nSALE");
    spec.fontFamily = QStringLiteral("NanumBarunGothic");
    spec.sizePx = 21;
    spec.bold = true;
    spec.color = qRgb(255, 204, 0);
    spec.background = qRgb(0, 0, 64);
    spec.outline = 2;
    spec.outlineColor = qRgb(255, 0, 0);
    spec.align = TextAlign::Right;
    spec.motion = TextMotion::ScrollUp;
    spec.speed = 120;
    spec.repeat = 3;
    spec.durationSeconds = 7.5;
    spec.smooth = true;
    StoreTextSpec(store, spec);
    const TextSpec back = ReadTextSpec(store);
    EXPECT_EQ(back.message, spec.message);
    EXPECT_EQ(back.fontFamily, spec.fontFamily);
    EXPECT_EQ(back.sizePx, 21);
    EXPECT_TRUE(back.bold);
    EXPECT_EQ(back.color, spec.color);
    EXPECT_EQ(back.background, spec.background);
    EXPECT_EQ(back.outline, 2);
    EXPECT_EQ(back.outlineColor, spec.outlineColor);
    EXPECT_EQ(back.align, TextAlign::Right);
    EXPECT_EQ(back.motion, TextMotion::ScrollUp);
    EXPECT_EQ(back.speed, 120);
    EXPECT_EQ(back.repeat, 3);
    EXPECT_DOUBLE_EQ(back.durationSeconds, 7.5);
    EXPECT_TRUE(back.smooth);
    EXPECT_EQ(store.childGroups(), QStringList{"Text"});
}

// Values a damaged or older store holds give the defaults, or the nearest allowed value.
TEST(TextSettings, DamagedValuesGiveTheDefaultsOrTheirRange) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("s.ini"), QSettings::IniFormat);
    store.setValue("Text/color", "yellow");
    store.setValue("Text/outline", 9);
    store.setValue("Text/motion", 7);
    store.setValue("Text/speed", 0);
    store.setValue("Text/duration", -1);
    const TextSpec defaults;
    const TextSpec back = ReadTextSpec(store);
    EXPECT_EQ(back.color, defaults.color);
    EXPECT_EQ(back.outline, 2);
    EXPECT_EQ(back.motion, defaults.motion);
    EXPECT_EQ(back.speed, 1);
    EXPECT_DOUBLE_EQ(back.durationSeconds, defaults.durationSeconds);
}

} // namespace
