/*
 * Turns the conversion queue into JSON and back, and puts a queue that was cut off in the middle
 * of a run into a state that can start again. Reading is all or nothing: the text is parsed into a
 * separate queue, and the caller's is replaced only when every item is valid. An item saved as
 * running is read back as running; a separate call, made after reading, removes its partial output
 * and sets it waiting ahead of the others. Optional fields are left out when they do not apply,
 * and the reader takes their absence as meaning.
 */
#include "engine/queue/queuefile.h"

#include "engine/base/atomicfile.h"
#include "engine/board/formattable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString Pair(auto a, auto b) {
    return QStringLiteral("%1x%2").arg(a).arg(b);
}

// Takes exactly two numbers around one x, so 4x2 is read and 4x2x1 is refused. `a` and `b` are
// written only when both are valid.
template <typename T> bool ParsePair(const QString& text, T& a, T& b) {
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2) {
        return false;
    }
    bool okA = false;
    bool okB = false;
    const qlonglong x = parts[0].toLongLong(&okA);
    const qlonglong y = parts[1].toLongLong(&okB);
    // The values are parsed as signed 64-bit numbers, so a negative or too large one is seen here
    // and not wrapped by the casts below.
    if (!okA || !okB || x < 0 || y < 0 || x > 0xFFFFFFFFLL || y > 0xFFFFFFFFLL) {
        return false;
    }
    a = static_cast<T>(x);
    b = static_cast<T>(y);
    return true;
}

QJsonObject ItemJson(const QueueItem& item) {
    const ConvertParams& job = item.job;
    QJsonObject o;
    o.insert(QStringLiteral("source"), job.sourcePath);
    o.insert(QStringLiteral("output"), job.outputPath);
    o.insert(QStringLiteral("format"), FormatKey(job.format));
    if (item.stillFormat) {
        o.insert(QStringLiteral("still-format"), FormatKey(*item.stillFormat));
    }
    o.insert(QStringLiteral("modules"), Pair(job.modulesAcross, job.modulesDown));
    o.insert(QStringLiteral("module-size"), Pair(job.moduleWidth, job.moduleHeight));
    o.insert(QStringLiteral("fps"), job.fps);
    // A missing crop stands for the whole picture, so the rectangle is written only when one was
    // chosen.
    if (!item.wholePicture) {
        // JSON numbers are doubles, which hold every 32-bit coordinate exactly.
        o.insert(QStringLiteral("crop"),
                 QJsonArray{double(job.crop.x), double(job.crop.y), double(job.crop.width),
                            double(job.crop.height)});
    }
    // The presence of the key is what says that the filter is on; the level alone is stored.
    if (job.filter.enabled) {
        o.insert(QStringLiteral("filter"), job.filter.level);
    }
    o.insert(QStringLiteral("thumbnail"), item.thumbnail);
    o.insert(QStringLiteral("state"), QLatin1String(QueueStateName(item.state)));
    o.insert(QStringLiteral("percent"), item.percent);
    // A double holds whole byte counts exactly up to 2^53, far above real file sizes.
    o.insert(QStringLiteral("size-bytes"), double(item.sizeBytes));
    o.insert(QStringLiteral("reason"), item.reason);
    if (!item.partialPath.isEmpty()) {
        o.insert(QStringLiteral("partial"), item.partialPath);
    }
    return o;
}

// Reads one item; empty when it is whole, else which field is wrong and how.
QString ParseItem(const QJsonObject& o, QueueItem& item) {
    ConvertParams& job = item.job;
    // A missing key, a value that is not a string and an empty string all give false and leave
    // `into` as it was.
    const auto text = [&o](const char* key, QString& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isString() || v.toString().isEmpty()) {
            return false;
        }
        into = v.toString();
        return true;
    };
    if (!text("source", job.sourcePath)) {
        return QStringLiteral("no source");
    }
    if (!text("output", job.outputPath)) {
        return QStringLiteral("no output");
    }
    QString word;
    // The key must be known before the result is dereferenced below.
    if (!text("format", word) || !FormatOfKey(word)) {
        return QStringLiteral("format must be qmb, qmc1, qma, qmd, qia or qib");
    }
    job.format = *FormatOfKey(word);
    if (o.contains(QLatin1String("still-format"))) {
        // A movie format is refused here even though its key is known, since this field serves
        // only still sources.
        if (!text("still-format", word) || !FormatOfKey(word) ||
            !IsStillFormat(*FormatOfKey(word))) {
            return QStringLiteral("still-format must be qia or qib");
        }
        item.stillFormat = FormatOfKey(word);
    }
    if (!text("modules", word) || !ParsePair(word, job.modulesAcross, job.modulesDown)) {
        return QStringLiteral("modules must be ACROSSxDOWN");
    }
    if (!text("module-size", word) || !ParsePair(word, job.moduleWidth, job.moduleHeight)) {
        return QStringLiteral("module-size must be WIDTHxHEIGHT");
    }
    if (!o.value(QLatin1String("fps")).isDouble()) {
        return QStringLiteral("fps must be a number");
    }
    job.fps = o.value(QLatin1String("fps")).toInt();
    if (o.contains(QLatin1String("crop"))) {
        const QJsonArray crop = o.value(QLatin1String("crop")).toArray();
        // toArray gives an empty array for any other kind of value, so the length test also
        // catches a crop that is not an array.
        if (crop.size() != 4 || std::any_of(crop.begin(), crop.end(), [](const QJsonValue& v) {
                return !v.isDouble() || v.toDouble() < 0;
            })) {
            return QStringLiteral("crop must be [x, y, width, height]");
        }
        job.crop = {std::uint32_t(crop[0].toDouble()), std::uint32_t(crop[1].toDouble()),
                    std::uint32_t(crop[2].toDouble()), std::uint32_t(crop[3].toDouble())};
        item.wholePicture = false;
    }
    if (o.contains(QLatin1String("filter"))) {
        if (!o.value(QLatin1String("filter")).isDouble()) {
            return QStringLiteral("filter must be a level");
        }
        job.filter = {true, o.value(QLatin1String("filter")).toInt()};
    }
    // A file without this field gets a thumbnail; only an explicit false turns it off.
    item.thumbnail = o.value(QLatin1String("thumbnail")).toBool(true);
    const std::optional<QueueState> state =
        QueueStateOfName(o.value(QLatin1String("state")).toString());
    // A file with an item in the refused state is turned down like one with an unknown state name.
    if (!state || *state == QueueState::Refused) {
        return QStringLiteral("state must be waiting, running, done, failed or stopped");
    }
    // Running is accepted as it stands, because ResumeCutOffItems later finds the cut-off items by
    // it.
    item.state = *state;
    // The remaining fields are optional: missing or of the wrong type, they read as zero or empty
    // and do not fail the item.
    item.percent = o.value(QLatin1String("percent")).toInt();
    item.sizeBytes = static_cast<qint64>(o.value(QLatin1String("size-bytes")).toDouble());
    item.reason = o.value(QLatin1String("reason")).toString();
    item.partialPath = o.value(QLatin1String("partial")).toString();
    return {};
}

// A cut-off run's temporary output: removed only when it is named like the writers' temporary
// files (".cv" and eight hex digits, ".tmp") and lies in the output's own folder, so a damaged
// or edited queue file never removes anything else.
void RemovePartialOutput(QueueItem& item) {
    // Matches .cv0a1b2c3d.tmp but not the same name with capital hex digits. It is static, so the
    // pattern is built once.
    static const QRegularExpression kTemporaryName(QStringLiteral("^\\.cv[0-9a-f]{8}\\.tmp$"));
    // The path is captured before the field is cleared. Clearing comes before the tests, so the
    // item forgets the file whether or not it is removed.
    const QFileInfo partial(item.partialPath);
    item.partialPath.clear();
    // Both folders are cleaned so that different spellings of one folder compare equal. isFile
    // follows links, so a symbolic link needs a test of its own.
    if (!partial.isAbsolute() || !kTemporaryName.match(partial.fileName()).hasMatch() ||
        QDir::cleanPath(partial.absolutePath()) !=
            QDir::cleanPath(QFileInfo(item.job.outputPath).absolutePath()) ||
        !partial.isFile() || partial.isSymLink()) {
        return;
    }
    QFile::remove(partial.filePath());
}

} // namespace

QByteArray QueueFileJson(const QueueFile& queue) {
    QJsonArray items;
    for (const QueueItem& item : queue.items) {
        items.append(ItemJson(item));
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), kQueueFileVersion);
    root.insert(QStringLiteral("items"), items);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Outcome ParseQueueFile(const QByteArray& json, QueueFile& queue) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return Outcome::Failure(QStringLiteral("not a queue file: %1 at byte %2")
                                    .arg(error.errorString())
                                    .arg(error.offset));
    }
    if (!document.isObject()) {
        return Outcome::Failure(QStringLiteral("not a queue file: no JSON object"));
    }
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(QLatin1String("version"));
    // toInt gives 0 for a number that is not whole, so 1.5 differs from it and is refused along
    // with text, zero and negative values.
    if (!version.isDouble() || version.toDouble() != version.toInt() || version.toInt() < 1) {
        return Outcome::Failure(QStringLiteral("not a queue file: no version"));
    }
    // Tested before the items, so a newer file is reported as such and not as a damaged item.
    if (version.toInt() > kQueueFileVersion) {
        return Outcome::Failure(QStringLiteral("written by a newer program (queue file version "
                                               "%1; this one reads up to %2)")
                                    .arg(version.toInt())
                                    .arg(kQueueFileVersion));
    }
    if (!root.value(QLatin1String("items")).isArray()) {
        return Outcome::Failure(QStringLiteral("not a queue file: no items"));
    }
    QueueFile read;
    const QJsonArray items = root.value(QLatin1String("items")).toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QueueItem item;
        const QString wrong = items[i].isObject() ? ParseItem(items[i].toObject(), item)
                                                  : QStringLiteral("not an object");
        if (!wrong.isEmpty()) {
            // Items are counted from one in the message, and the first wrong one ends the reading.
            return Outcome::Failure(QStringLiteral("item %1: %2").arg(i + 1).arg(wrong));
        }
        read.items.push_back(std::move(item));
    }
    // The only write to the caller's queue, so an earlier failure leaves it untouched.
    queue = std::move(read);
    return Outcome::Success();
}

Outcome ReadQueueFile(const QString& path, QueueFile& queue) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Outcome::Failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const QByteArray json = file.readAll();
    // readAll returns what it got even when reading breaks off, so the error must be asked for;
    // otherwise a read failure would be reported as bad JSON.
    if (file.error() != QFileDevice::NoError) {
        return Outcome::Failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    Outcome parsed = ParseQueueFile(json, queue);
    if (!parsed) {
        // Only the detail is extended, so the rest of the parser's outcome reaches the caller
        // unchanged.
        parsed.detail = path + QStringLiteral(": ") + parsed.detail;
    }
    return parsed;
}

Outcome WriteQueueFile(const QString& path, const QueueFile& queue) {
    AtomicFile file(path);
    // No stop applies, so none is served: no events run meanwhile, and a caller on the
    // user-interface thread is never re-entered while it saves.
    if (!file.Open() || !file.Write(QueueFileJson(queue)) || !file.CommitEvenIfStopped()) {
        return Outcome::Failure(file.ErrorString());
    }
    return Outcome::Success();
}

// Puts cut-off items ahead of waiting ones without moving the others. Done, waiting A, running B,
// waiting C becomes done, B, A, C, with B waiting again, and the result is 1. Both groups keep
// their own order.
int ResumeCutOffItems(QueueFile& queue) {
    // The places of the waiting items, filled again with the cut-off ones first.
    std::vector<std::size_t> places;
    std::vector<QueueItem> cutOff;
    std::vector<QueueItem> waited;
    for (std::size_t i = 0; i < queue.items.size(); ++i) {
        QueueItem& item = queue.items[i];
        if (item.state == QueueState::Running) {
            // Must come before the copy into `cutOff`, so that the copy no longer names the
            // partial file.
            RemovePartialOutput(item);
            item.state = QueueState::Waiting;
            item.percent = 0;
            item.reason.clear();
            cutOff.push_back(item);
        } else if (item.state == QueueState::Waiting) {
            waited.push_back(item);
        } else {
            // Items in other states add no place, so nothing is moved into their slots.
            continue;
        }
        places.push_back(i);
    }
    // Runs on through both groups. Each collected item added one place, so the index ends exactly
    // at the last of them.
    std::size_t next = 0;
    for (std::vector<QueueItem>* group : {&cutOff, &waited}) {
        for (QueueItem& item : *group) {
            queue.items[places[next++]] = std::move(item);
        }
    }
    // The items have been moved out, but the vector keeps its length, which is the number of runs
    // cut off.
    return static_cast<int>(cutOff.size());
}

// Only composes the path; the folder is not created here.
QString DefaultQueueFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/queue.json");
}
