/*
 * Converts board profiles to JSON and back, and saves and loads them as files. Loading runs from
 * LoadBoardProfileFile through ParseBoardProfileFile to BoardProfileFromJson, which takes the
 * fields one by one through FieldReader. The readers of the nested objects share one outcome, so
 * the first refusal stops the later reads from having any effect and is the one returned. Saving
 * goes the other way, through BoardProfileJson and an AtomicFile.
 */
#include "engine/board/boardprofilefile.h"

#include "engine/base/atomicfile.h"
#include "engine/board/jobcheck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// The writer and the reader share these keys. Changing one keeps the two in step but makes files
// saved earlier fail with a missing field.
const QString kVersion = QStringLiteral("version");
const QString kName = QStringLiteral("name");
const QString kModulesAcross = QStringLiteral("modulesAcross");
const QString kModulesDown = QStringLiteral("modulesDown");
const QString kModuleWidth = QStringLiteral("moduleWidth");
const QString kModuleHeight = QStringLiteral("moduleHeight");
const QString kMovieFormat = QStringLiteral("movieFormat");
const QString kStillFormat = QStringLiteral("stillFormat");
const QString kFps = QStringLiteral("fps");
const QString kStillFilter = QStringLiteral("stillFilter");
const QString kEnabled = QStringLiteral("enabled");
const QString kLevel = QStringLiteral("level");
const QString kCorrection = QStringLiteral("colourCorrection");
const QString kGamma = QStringLiteral("gamma");
const QString kBrightness = QStringLiteral("brightness");
const QString kWhite = QStringLiteral("white");

// Reads the fields of one object; the first refusal is kept and later reads do nothing.
class FieldReader {
public:
    // `prefix` is put before each key in a refusal, so "colourCorrection." and "gamma" give
    // "colourCorrection.gamma is missing". `outcome` is shared with the caller and may already
    // hold a refusal.
    FieldReader(const QJsonObject& object, QString prefix, Outcome& outcome)
        : object_(object), prefix_(std::move(prefix)), outcome_(outcome) {}

    // Gives a null value after an earlier refusal and an undefined one for a missing key, so
    // callers look at the outcome before they judge the type. A JSON null in the file is not
    // undefined: it passes here and is refused by the type check.
    QJsonValue Get(const QString& key) {
        if (!outcome_) {
            return {};
        }
        const QJsonValue value = object_.value(key);
        if (value.isUndefined()) {
            Refuse(key, QStringLiteral("is missing"));
        }
        return value;
    }

    // A whole number from `low` to `high`.
    template <typename T> void Whole(const QString& key, T low, T high, T& out) {
        // Get itself may refuse, so the outcome is tested after it and not before.
        const QJsonValue value = Get(key);
        if (!outcome_) {
            return;
        }
        // A value that is no number becomes NaN, which differs from its own floor and is refused.
        // 30.0 is taken as 30, while 29.5 is refused because its floor is 29. The cast below comes
        // after the range test, so the number fits T.
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || number != std::floor(number) || number < double(low) ||
            number > double(high)) {
            Refuse(key, QStringLiteral("must be a whole number from %1 to %2 (got %3)")
                            .arg(low)
                            .arg(high)
                            .arg(Shown(value)));
            return;
        }
        out = static_cast<T>(number);
    }

    // Takes the value instead of fetching it, since a gamma may be an element of an array. It does
    // not look at the outcome first, so the caller must. `out` is left alone on refusal.
    void Number(const QJsonValue& value, const QString& key, double low, double high, double& out) {
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || !(number >= low && number <= high)) {
            Refuse(key, QStringLiteral("must be a number from %1 to %2 (got %3)")
                            .arg(low, 0, 'f', 1)
                            .arg(high, 0, 'f', 1)
                            .arg(Shown(value)));
            return;
        }
        out = number;
    }

    // After an earlier refusal `out` is still set, to false; BoardProfileFromJson throws the whole
    // profile away in that case.
    void Bool(const QString& key, bool& out) {
        const QJsonValue value = Get(key);
        if (outcome_ && !value.isBool()) {
            Refuse(key, QStringLiteral("must be true or false (got %1)").arg(Shown(value)));
            return;
        }
        out = value.toBool();
    }

    // Returns a string even after a refusal, so callers can go on without a test; what they refuse
    // later is dropped.
    QString Text(const QString& key) {
        const QJsonValue value = Get(key);
        if (outcome_ && !value.isString()) {
            Refuse(key, QStringLiteral("must be a text (got %1)").arg(Shown(value)));
        }
        return value.toString();
    }

    QJsonObject Object(const QString& key) {
        const QJsonValue value = Get(key);
        if (outcome_ && !value.isObject()) {
            Refuse(key, QStringLiteral("must be an object (got %1)").arg(Shown(value)));
        }
        return value.toObject();
    }

    // Only the first refusal is kept, since later ones may merely follow from it.
    void Refuse(const QString& key, const QString& why) {
        if (outcome_) {
            outcome_ = Outcome::Failure(prefix_ + key + u' ' + why);
        }
    }

    // The prefix for a reader of the object or list under `key`: "white" inside
    // "colourCorrection." gives "colourCorrection.white.".
    QString Path(const QString& key) const { return prefix_ + key + u'.'; }

    static QString Shown(const QJsonValue& value) {
        if (value.isString()) {
            return u'"' + value.toString() + u'"';
        }
        // A QJsonDocument holds an array or an object at its top, not a bare value. The value is
        // wrapped in an array and the two brackets are cut off again: null becomes [null] and is
        // shown as null.
        QJsonArray wrapped{value};
        const QByteArray text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(text.mid(1, text.size() - 2));
    }

private:
    // Held by reference, as is the outcome, so both must outlive the reader.
    const QJsonObject& object_;
    QString prefix_;
    Outcome& outcome_;
};

// Sets each format only when its name is known and of the right kind, so "QIA" as the movie format
// is refused. After an earlier refusal the Refuse calls here change nothing.
void ReadFormats(FieldReader& fields, BoardProfile& profile) {
    const QString movie = fields.Text(kMovieFormat);
    if (const auto format = MovieFormatNamed(movie)) {
        profile.movieFormat = *format;
    } else {
        fields.Refuse(kMovieFormat,
                      QStringLiteral("must be QMB2, QMC1, QMA or QMD (got \"%1\")").arg(movie));
    }
    const QString still = fields.Text(kStillFormat);
    if (const auto format = StillFormatNamed(still)) {
        profile.stillFormat = *format;
    } else {
        fields.Refuse(kStillFormat, QStringLiteral("must be QIA or QIB (got \"%1\")").arg(still));
    }
}

// `outcome` must be the one `outer` writes to; `outer` itself only supplies the path for the
// messages.
void ReadCorrection(FieldReader& outer, const QJsonObject& object, Outcome& outcome,
                    ColourCorrection& correction) {
    FieldReader fields(object, outer.Path(kCorrection), outcome);
    fields.Bool(kEnabled, correction.enabled);
    const QJsonValue gamma = fields.Get(kGamma);
    // Gamma comes in two shapes, an array of three or a single number. A value of any other type
    // falls to the branch below, where Number refuses it.
    if (outcome && gamma.isArray()) {
        const QJsonArray three = gamma.toArray();
        if (three.size() != 3) {
            fields.Refuse(kGamma, QStringLiteral("must be one number or three (red, green, "
                                                 "blue), got %1")
                                      .arg(three.size()));
        }
        // The loop stops at the first bad entry, because Number would otherwise go on storing the
        // later channels. The refusal names "gamma" without the channel.
        for (int channel = 0; channel < 3 && outcome; ++channel) {
            fields.Number(three[channel], kGamma, kGammaMin, kGammaMax, correction.gamma[channel]);
        }
    } else if (outcome) {
        fields.Number(gamma, kGamma, kGammaMin, kGammaMax, correction.gamma[0]);
        // One number stands for all three channels, which BoardProfileJson relies on when it
        // writes equal gammas as one.
        correction.gamma[1] = correction.gamma[2] = correction.gamma[0];
    }
    fields.Whole(kBrightness, kBrightnessMin, kBrightnessMax, correction.brightness);
    const QJsonValue white = fields.Get(kWhite);
    if (outcome && (!white.isArray() || white.toArray().size() != 3)) {
        fields.Refuse(kWhite, QStringLiteral("must be three gains (red, green, blue), each a "
                                             "whole number from %1 to %2 (got %3)")
                                  .arg(kWhiteGainMin)
                                  .arg(kWhiteGainMax)
                                  .arg(FieldReader::Shown(white)));
    }
    const QJsonArray gains = white.toArray();
    QJsonObject named;
    static const char* const kChannels[] = {"red", "green", "blue"};
    // The gains are moved into an object keyed by channel so that Whole can read them and name the
    // channel: a bad second gain is refused as "colourCorrection.white.green". After a refusal the
    // object stays empty and neither loop runs.
    for (int channel = 0; channel < 3 && outcome; ++channel) {
        named.insert(QLatin1String(kChannels[channel]), gains[channel]);
    }
    FieldReader gainFields(named, fields.Path(kWhite), outcome);
    for (int channel = 0; channel < 3 && outcome; ++channel) {
        gainFields.Whole(QLatin1String(kChannels[channel]), kWhiteGainMin, kWhiteGainMax,
                         correction.white[channel]);
    }
}

} // namespace

QJsonObject BoardProfileJson(const BoardProfile& profile) {
    const ColourCorrection& c = profile.correction;
    // Compared exactly, so even a tiny difference between channels keeps the three-number form.
    // 2.5, 2.5, 2.5 is written as 2.5, and 2.2, 2.5, 2.5 as an array.
    const bool oneGamma = c.gamma[0] == c.gamma[1] && c.gamma[1] == c.gamma[2];
    const QJsonValue gamma = oneGamma ? QJsonValue(c.gamma[0])
                                      : QJsonValue(QJsonArray{c.gamma[0], c.gamma[1], c.gamma[2]});
    // QJsonObject keeps its keys sorted, so the file lists the fields alphabetically and not in
    // this order.
    return QJsonObject{
        {kVersion, kBoardProfileVersion},
        {kName, profile.name},
        {kModulesAcross, profile.modulesAcross},
        {kModulesDown, profile.modulesDown},
        {kModuleWidth, static_cast<qint64>(profile.moduleWidth)},
        {kModuleHeight, static_cast<qint64>(profile.moduleHeight)},
        {kMovieFormat, BoardFormatName(profile.movieFormat)},
        {kStillFormat, BoardFormatName(profile.stillFormat)},
        {kFps, profile.fps},
        {kStillFilter,
         QJsonObject{{kEnabled, profile.filter.enabled}, {kLevel, profile.filter.level}}},
        {kCorrection, QJsonObject{{kEnabled, c.enabled},
                                  {kGamma, gamma},
                                  {kBrightness, c.brightness},
                                  {kWhite, QJsonArray{c.white[0], c.white[1], c.white[2]}}}},
    };
}

// Fields are read in a fixed order, version first, so a file of another version is refused for
// that and not for a field it lacks. Keys that are not asked for are ignored.
BoardLookup BoardProfileFromJson(const QJsonObject& object) {
    BoardLookup read{Outcome::Success(), {}};
    Outcome& outcome = read.outcome;
    BoardProfile& p = read.profile;
    FieldReader fields(object, QString(), outcome);
    const QJsonValue version = fields.Get(kVersion);
    if (outcome && version.toDouble() != kBoardProfileVersion) {
        fields.Refuse(kVersion, QStringLiteral("%1 is not one this program reads (it reads %2)")
                                    .arg(FieldReader::Shown(version))
                                    .arg(kBoardProfileVersion));
    }
    p.name = fields.Text(kName);
    if (outcome) {
        // CheckBoardName does not know the field, so its key is put in front. The outcome is known
        // to be a success here, so writing it directly hides no earlier refusal.
        if (const Outcome named = CheckBoardName(p.name); !named) {
            outcome = Outcome::Failure(kName + QStringLiteral(": ") + named.detail);
        }
    }
    fields.Whole(kModulesAcross, kModulesMin, kModulesMax, p.modulesAcross);
    fields.Whole(kModulesDown, kModulesMin, kModulesMax, p.modulesDown);
    fields.Whole(kModuleWidth, kModuleSizeMin, kModuleSizeMax, p.moduleWidth);
    fields.Whole(kModuleHeight, kModuleSizeMin, kModuleSizeMax, p.moduleHeight);
    ReadFormats(fields, p);
    fields.Whole(kFps, kFpsMin, kFpsMax, p.fps);
    const QJsonObject filter = fields.Object(kStillFilter);
    if (outcome) {
        FieldReader filterFields(filter, fields.Path(kStillFilter), outcome);
        filterFields.Bool(kEnabled, p.filter.enabled);
        filterFields.Whole(kLevel, kFilterLevelMin, kFilterLevelMax, p.filter.level);
    }
    const QJsonObject correction = fields.Object(kCorrection);
    if (outcome) {
        ReadCorrection(fields, correction, outcome, p.correction);
    }
    // A refused read hands back the default profile, never one filled halfway.
    if (!outcome) {
        read.profile = BoardProfile();
    }
    return read;
}

QByteArray BoardProfileFileBytes(const BoardProfile& profile) {
    return QJsonDocument(BoardProfileJson(profile)).toJson(QJsonDocument::Indented);
}

BoardLookup ParseBoardProfileFile(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return {Outcome::Failure(QStringLiteral("not a board file: %1 at byte %2")
                                     .arg(error.errorString())
                                     .arg(error.offset)),
                {}};
    }
    // A file holding just an array parses without error, so the object is tested for separately.
    if (!document.isObject()) {
        return {Outcome::Failure(QStringLiteral("not a board file: it holds no JSON object")), {}};
    }
    return BoardProfileFromJson(document.object());
}

Outcome SaveBoardProfileFile(const BoardProfile& profile, const QString& path) {
    AtomicFile out(path);
    // The chain stops at the first step that fails, so Commit is reached only after Write has
    // taken all the bytes.
    if (!out.Open() || !out.Write(BoardProfileFileBytes(profile)) || !out.Commit()) {
        return Outcome::Failure(out.ErrorString());
    }
    return Outcome::Success();
}

BoardLookup LoadBoardProfileFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {Outcome::Failure(QStringLiteral("cannot read %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())),
                {}};
    }
    BoardLookup read = ParseBoardProfileFile(file.readAll());
    // Refusals from the parser speak only of the content, so the path is added here, as in
    // "<path>: fps is missing". The failure to open above already names it.
    if (!read.outcome) {
        read.outcome.detail =
            QDir::toNativeSeparators(path) + QStringLiteral(": ") + read.outcome.detail;
    }
    return read;
}
