#include "texts/textsettings.h"

#include "engine/text/textcheck.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("Text");

QRgb ColourValue(QSettings& store, const char* key, QRgb fallback) {
    return ParseTextColour(store.value(QLatin1String(key)).toString()).value_or(fallback);
}

template <typename E> E EnumValue(QSettings& store, const char* key, E fallback, E last) {
    bool ok = false;
    const int value = store.value(QLatin1String(key)).toInt(&ok);
    return ok && value >= 0 && value <= static_cast<int>(last) ? static_cast<E>(value) : fallback;
}

int IntValue(QSettings& store, const char* key, int fallback, int low, int high) {
    bool ok = false;
    const int value = store.value(QLatin1String(key)).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

} // namespace

TextSpec ReadTextSpec(QSettings& store) {
    const TextSpec defaults;
    TextSpec spec;
    store.beginGroup(kGroup);
    spec.message = store.value(QStringLiteral("message"), defaults.message)
                       .toString()
                       .left(kTextCharactersMax);
    spec.fontFamily = store.value(QStringLiteral("font")).toString();
    spec.sizePx = IntValue(store, "size", defaults.sizePx, 0, 65535);
    spec.bold = store.value(QStringLiteral("bold"), false).toBool();
    spec.color = ColourValue(store, "color", defaults.color);
    spec.background = ColourValue(store, "background", defaults.background);
    spec.outline = IntValue(store, "outline", defaults.outline, 0, kTextOutlineMax);
    spec.outlineColor = ColourValue(store, "outlineColor", defaults.outlineColor);
    spec.align = EnumValue(store, "align", defaults.align, TextAlign::Right);
    spec.motion = EnumValue(store, "motion", defaults.motion, TextMotion::ScrollUp);
    spec.speed = IntValue(store, "speed", defaults.speed, kTextSpeedMin, kTextSpeedMax);
    spec.repeat = IntValue(store, "repeat", defaults.repeat, 1, kTextRepeatMax);
    bool ok = false;
    const double duration = store.value(QStringLiteral("duration")).toDouble(&ok);
    spec.durationSeconds =
        ok && duration > 0 && duration <= kTextClipSecondsMax ? duration : defaults.durationSeconds;
    spec.smooth = store.value(QStringLiteral("smooth"), false).toBool();
    store.endGroup();
    return spec;
}

void StoreTextSpec(QSettings& store, const TextSpec& spec) {
    store.beginGroup(kGroup);
    store.setValue(QStringLiteral("message"), spec.message);
    store.setValue(QStringLiteral("font"), spec.fontFamily);
    store.setValue(QStringLiteral("size"), spec.sizePx);
    store.setValue(QStringLiteral("bold"), spec.bold);
    store.setValue(QStringLiteral("color"), TextColourName(spec.color));
    store.setValue(QStringLiteral("background"), TextColourName(spec.background));
    store.setValue(QStringLiteral("outline"), spec.outline);
    store.setValue(QStringLiteral("outlineColor"), TextColourName(spec.outlineColor));
    store.setValue(QStringLiteral("align"), static_cast<int>(spec.align));
    store.setValue(QStringLiteral("motion"), static_cast<int>(spec.motion));
    store.setValue(QStringLiteral("speed"), spec.speed);
    store.setValue(QStringLiteral("repeat"), spec.repeat);
    store.setValue(QStringLiteral("duration"), spec.durationSeconds);
    store.setValue(QStringLiteral("smooth"), spec.smooth);
    store.endGroup();
}
