/*
 * Saves a text design to the settings store and reads it back, key by key, in one settings group.
 * Reading checks numbers, enums and colours as it goes, so a damaged entry costs that one value
 * and not the whole design. Fallbacks mostly come from a default-made TextDesign. Both functions
 * must agree on the key names and on the form in which each value is stored.
 */
#include "texts/textsettings.h"

#include "engine/text/textcheck.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("Text");

QRgb ColourValue(QSettings& store, const char* key, QRgb fallback) {
    return ParseTextColour(store.value(QLatin1String(key)).toString()).value_or(fallback);
}

// Gives the fallback when the key is missing, is not a number or lies outside 0 to `last`. An
// enumerator added after `last` reads as the fallback until the caller passes the new last one.
template <typename E> E EnumValue(QSettings& store, const char* key, E fallback, E last) {
    bool ok = false;
    const int value = store.value(QLatin1String(key)).toInt(&ok);
    return ok && value >= 0 && value <= static_cast<int>(last) ? static_cast<E>(value) : fallback;
}

// A number out of range moves to the nearer limit and does not become the fallback: a stored size
// of 70000 reads as 65535, while text that is no number gives the fallback.
int IntValue(QSettings& store, const char* key, int fallback, int low, int high) {
    bool ok = false;
    const int value = store.value(QLatin1String(key)).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

} // namespace

TextDesign ReadTextDesign(QSettings& store) {
    const TextDesign defaults;
    TextDesign design;
    store.beginGroup(kGroup);
    design.message = store.value(QStringLiteral("message"), defaults.message)
                         .toString()
                         .left(kTextCharactersMax);
    design.fontFamily = store.value(QStringLiteral("font")).toString();
    design.sizePx = IntValue(store, "size", defaults.sizePx, 0, 65535);
    design.bold = store.value(QStringLiteral("bold"), false).toBool();
    design.color = ColourValue(store, "color", defaults.color);
    design.background = ColourValue(store, "background", defaults.background);
    design.outline = IntValue(store, "outline", defaults.outline, 0, kTextOutlineMax);
    design.outlineColor = ColourValue(store, "outlineColor", defaults.outlineColor);
    design.align = EnumValue(store, "align", defaults.align, TextAlign::Right);
    design.motion = EnumValue(store, "motion", defaults.motion, TextMotion::ScrollUp);
    design.speed = IntValue(store, "speed", defaults.speed, kTextSpeedMin, kTextSpeedMax);
    design.repeat = IntValue(store, "repeat", defaults.repeat, 1, kTextRepeatMax);
    bool ok = false;
    const double duration = store.value(QStringLiteral("duration")).toDouble(&ok);
    // Unlike the whole numbers, a duration out of range is not clamped but replaced by the
    // default. NaN fails both comparisons and ends there too.
    design.durationSeconds =
        ok && duration > 0 && duration <= kTextClipSecondsMax ? duration : defaults.durationSeconds;
    design.smooth = store.value(QStringLiteral("smooth"), false).toBool();
    store.endGroup();
    return design;
}

void StoreTextDesign(QSettings& store, const TextDesign& design) {
    store.beginGroup(kGroup);
    store.setValue(QStringLiteral("message"), design.message);
    store.setValue(QStringLiteral("font"), design.fontFamily);
    store.setValue(QStringLiteral("size"), design.sizePx);
    store.setValue(QStringLiteral("bold"), design.bold);
    store.setValue(QStringLiteral("color"), TextColourName(design.color));
    store.setValue(QStringLiteral("background"), TextColourName(design.background));
    store.setValue(QStringLiteral("outline"), design.outline);
    store.setValue(QStringLiteral("outlineColor"), TextColourName(design.outlineColor));
    // Enums are stored as their numbers, so reordering the enumerators would change what a saved
    // design means.
    store.setValue(QStringLiteral("align"), static_cast<int>(design.align));
    store.setValue(QStringLiteral("motion"), static_cast<int>(design.motion));
    store.setValue(QStringLiteral("speed"), design.speed);
    store.setValue(QStringLiteral("repeat"), design.repeat);
    store.setValue(QStringLiteral("duration"), design.durationSeconds);
    store.setValue(QStringLiteral("smooth"), design.smooth);
    store.endGroup();
}
