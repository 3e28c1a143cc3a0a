/*
 * Checks that a TextDesign survives being stored and read back, and that unusable stored values
 * are replaced on reading. One test saves a full design and compares the fields; the other plants
 * raw entries under Text/ and reads them without a save. Both use a settings file in a temporary
 * folder.
 */
#include "texts/textsettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(TextSettings, TheStoredTextComesBackWithItsStyle) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("s.ini"), QSettings::IniFormat);
    TextDesign design;
    // The text mixes Hangul, a percent sign and a line break, characters an INI file cannot simply
    // hold as they are.
    design.message = QStringLiteral("세일 50 %\nSALE");
    design.fontFamily = QStringLiteral("NanumBarunGothic");
    design.sizePx = 21;
    design.bold = true;
    design.color = qRgb(255, 204, 0);
    design.background = qRgb(0, 0, 64);
    design.outline = 2;
    design.outlineColor = qRgb(255, 0, 0);
    design.align = TextAlign::Right;
    design.motion = TextMotion::ScrollUp;
    design.speed = 120;
    design.repeat = 3;
    design.durationSeconds = 7.5;
    design.smooth = true;
    StoreTextDesign(store, design);
    const TextDesign back = ReadTextDesign(store);
    EXPECT_EQ(back.message, design.message);
    EXPECT_EQ(back.fontFamily, design.fontFamily);
    EXPECT_EQ(back.sizePx, 21);
    EXPECT_TRUE(back.bold);
    EXPECT_EQ(back.color, design.color);
    EXPECT_EQ(back.background, design.background);
    EXPECT_EQ(back.outline, 2);
    EXPECT_EQ(back.outlineColor, design.outlineColor);
    EXPECT_EQ(back.align, TextAlign::Right);
    EXPECT_EQ(back.motion, TextMotion::ScrollUp);
    EXPECT_EQ(back.speed, 120);
    EXPECT_EQ(back.repeat, 3);
    EXPECT_DOUBLE_EQ(back.durationSeconds, 7.5);
    EXPECT_TRUE(back.smooth);
    // The design must stay inside one section and add no other group to the store.
    EXPECT_EQ(store.childGroups(), QStringList{"Text"});
}

// Values a damaged or older store holds give the defaults, or the nearest allowed value.
TEST(TextSettings, DamagedValuesGiveTheDefaultsOrTheirRange) {
    QTemporaryDir folder;
    QSettings store(folder.filePath("s.ini"), QSettings::IniFormat);
    store.setValue("Text/color", "yellow");
    // Numbers with a range are clamped: outline 9 becomes 2 and speed 0 becomes 1. The colour,
    // motion and duration planted here have no nearest value to take and fall back to the
    // defaults.
    store.setValue("Text/outline", 9);
    store.setValue("Text/motion", 7);
    store.setValue("Text/speed", 0);
    store.setValue("Text/duration", -1);
    const TextDesign defaults;
    const TextDesign back = ReadTextDesign(store);
    EXPECT_EQ(back.color, defaults.color);
    EXPECT_EQ(back.outline, 2);
    EXPECT_EQ(back.motion, defaults.motion);
    EXPECT_EQ(back.speed, 1);
    EXPECT_DOUBLE_EQ(back.durationSeconds, defaults.durationSeconds);
}

} // namespace
