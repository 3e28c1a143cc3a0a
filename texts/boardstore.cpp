/*
 * Keeps board profiles in a settings store, one group per board, and remembers one name outside
 * those groups. Reading and saving both go through the profile check, so a hand-edited entry is
 * held to the same rules as a new one. BoardNames is the test of whether a board exists, and the
 * other functions consult it before they touch a group. Paths are built from the root of the
 * store, so callers must have no QSettings group open.
 */
#include "texts/boardstore.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Boards");
const QString kLastBoard = QStringLiteral("LastBoard/name");

constexpr const char* kGammaKeys[] = {"gammaRed", "gammaGreen", "gammaBlue"};
constexpr const char* kWhiteKeys[] = {"whiteRed", "whiteGreen", "whiteBlue"};

QString GroupOf(const QString& name) {
    return kSection + u'/' + name;
}

Outcome NotSaved(const QString& name) {
    return Outcome::Failure(QStringLiteral("no board is saved as \"%1\"").arg(name));
}

} // namespace

QStringList BoardNames(QSettings& store) {
    store.beginGroup(kSection);
    QStringList names = store.childGroups();
    // Closed before returning, because groups nest: a later beginGroup(GroupOf(name)) would
    // otherwise land inside "Boards" a second time.
    store.endGroup();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case fall back to the exact comparison, which gives a fixed
        // order: "Hall" comes before "hall".
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

BoardLookup ReadBoard(QSettings& store, const QString& name) {
    if (const Outcome named = CheckBoardName(name); !named) {
        return {named, {}};
    }
    // The match is exact, including case. Without this test an unknown name would read as a board
    // made of defaults.
    if (!BoardNames(store).contains(name)) {
        return {NotSaved(name), {}};
    }
    BoardProfile p;
    p.name = name;
    store.beginGroup(GroupOf(name));
    // The fallback sets both the default and the type read. It covers only a missing entry: text
    // that is no number reads as 0 for a numeric field and is left to the profile check.
    const auto number = [&store](const char* key, auto fallback) {
        return store.value(QLatin1String(key), fallback).template value<decltype(fallback)>();
    };
    p.modulesAcross = number("modulesAcross", p.modulesAcross);
    p.modulesDown = number("modulesDown", p.modulesDown);
    p.moduleWidth = number("moduleWidth", p.moduleWidth);
    p.moduleHeight = number("moduleHeight", p.moduleHeight);
    // The formats have no fallback, so a missing entry goes to the name lookup as an empty text.
    const QString movie = store.value(QStringLiteral("movieFormat")).toString();
    const QString still = store.value(QStringLiteral("stillFormat")).toString();
    p.fps = number("fps", p.fps);
    p.filter.enabled = number("filter", p.filter.enabled);
    p.filter.level = number("filterLevel", p.filter.level);
    ColourCorrection& c = p.correction;
    c.enabled = number("correction", c.enabled);
    for (int channel = 0; channel < 3; ++channel) {
        c.gamma[channel] = number(kGammaKeys[channel], c.gamma[channel]);
        c.white[channel] = number(kWhiteKeys[channel], c.white[channel]);
    }
    c.brightness = number("brightness", c.brightness);
    // The group is closed before the checks, so that no refusal below can leave it open.
    store.endGroup();

    const auto movieFormat = MovieFormatNamed(movie);
    const auto stillFormat = StillFormatNamed(still);
    // The movie format is judged first; when both names are unknown, the message speaks of the
    // movie format.
    Outcome checked = !movieFormat   ? Outcome::Failure(QStringLiteral("the movie format \"%1\" is "
                                                                         "not QMB2, QMC1, QMA or QMD")
                                                            .arg(movie))
                      : !stillFormat ? Outcome::Failure(QStringLiteral("the still format \"%1\" is "
                                                                       "not QIA or QIB")
                                                            .arg(still))
                                     : Outcome::Success();
    // Success here means that both lookups hold a value, which makes the dereferences valid. The
    // range check comes last because it needs the complete profile.
    if (checked) {
        p.movieFormat = *movieFormat;
        p.stillFormat = *stillFormat;
        checked = CheckBoardProfile(p);
    }
    if (!checked) {
        // The prefix tells the operator which saved board holds the bad value. The caller gets an
        // empty profile rather than a half-read one.
        checked.detail = QStringLiteral("the saved board \"%1\": %2").arg(name, checked.detail);
        return {checked, {}};
    }
    return {Outcome::Success(), p};
}

Outcome StoreBoard(QSettings& store, const BoardProfile& profile, bool replace) {
    // Both refusals come before the first write, which is what leaves the store unchanged.
    if (const Outcome checked = CheckBoardProfile(profile); !checked) {
        return checked;
    }
    if (!replace && BoardNames(store).contains(profile.name)) {
        return Outcome::Failure(
            QStringLiteral("a board is already saved as \"%1\"").arg(profile.name));
    }
    // Clears the whole group first, so that entries this function does not write cannot survive
    // from an earlier save.
    store.remove(GroupOf(profile.name));
    store.beginGroup(GroupOf(profile.name));
    store.setValue(QStringLiteral("modulesAcross"), profile.modulesAcross);
    store.setValue(QStringLiteral("modulesDown"), profile.modulesDown);
    store.setValue(QStringLiteral("moduleWidth"), profile.moduleWidth);
    store.setValue(QStringLiteral("moduleHeight"), profile.moduleHeight);
    store.setValue(QStringLiteral("movieFormat"), BoardFormatName(profile.movieFormat));
    store.setValue(QStringLiteral("stillFormat"), BoardFormatName(profile.stillFormat));
    store.setValue(QStringLiteral("fps"), profile.fps);
    store.setValue(QStringLiteral("filter"), profile.filter.enabled);
    store.setValue(QStringLiteral("filterLevel"), profile.filter.level);
    const ColourCorrection& c = profile.correction;
    store.setValue(QStringLiteral("correction"), c.enabled);
    for (int channel = 0; channel < 3; ++channel) {
        store.setValue(QLatin1String(kGammaKeys[channel]), c.gamma[channel]);
        store.setValue(QLatin1String(kWhiteKeys[channel]), c.white[channel]);
    }
    store.setValue(QStringLiteral("brightness"), c.brightness);
    store.endGroup();
    // Writes out now instead of waiting for QSettings to do so later.
    store.sync();
    return Outcome::Success();
}

Outcome RemoveBoard(QSettings& store, const QString& name) {
    if (const Outcome named = CheckBoardName(name); !named) {
        return named;
    }
    if (!BoardNames(store).contains(name)) {
        return NotSaved(name);
    }
    store.remove(GroupOf(name));
    // Otherwise the remembered name would point to a board that ReadBoard refuses. Another board's
    // name is left alone.
    if (ReadLastBoard(store) == name) {
        store.remove(kLastBoard);
    }
    store.sync();
    return Outcome::Success();
}

QString ReadLastBoard(QSettings& store) {
    return store.value(kLastBoard).toString();
}

void StoreLastBoard(QSettings& store, const QString& name) {
    store.setValue(kLastBoard, name);
    store.sync();
}
