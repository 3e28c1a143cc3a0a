/*
 * Loads one source file and prints what the loader found, as text lines or as one JSON object.
 * RunProbeCommand parses the arguments, loads with a temporary work folder, and then picks
 * PrintText or PrintJson. Both printers draw on ProbeEntries and ProbeNotes, so a value added
 * there appears in both forms.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/interruption.h"
#include "cli/jsonoutput.h"
#include "cli/loadfailure.h"
#include "cli/optionparser.h"
#include "cli/runworkfolder.h"
#include "cli/terminalprogress.h"
#include "engine/media/sourceload.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// One line of the report: a number, a yes/no, or a note.
struct ProbeEntry {
    const char* key;
    // The stored JSON type decides the wording of the text form: a bool prints as yes or no.
    QJsonValue value;
};

// The report of a loaded source in its printed order; the optional entries only where they
// apply.
std::vector<ProbeEntry> ProbeEntries(const SourceLoad& load) {
    const MediaInfo& m = load.media;
    std::vector<ProbeEntry> entries{
        {"width", m.width},
        {"height", m.height},
        {"frames", m.frameCount},
        {"frame-duration-ms", m.frameDurationMs},
        {"preview-scale", m.previewScale},
        {"preview-width", m.previewWidth},
        {"preview-height", m.previewHeight},
        {"still", load.sourceIsImage},
    };
    // What is done to the decoded frames, listed only where something is.
    if (m.rotation != 0) {
        entries.push_back({"rotation", m.rotation});
    }
    // A false flag leaves no entry, so a JSON reader finds the key missing rather than false.
    for (const auto& [on, key] :
         {std::pair{m.anamorphic, "anamorphic"}, std::pair{m.interlaced, "interlaced"},
          std::pair{m.hasAlpha, "alpha"}}) {
        if (on) {
            entries.push_back({key, true});
        }
    }
    if (m.paceFps > 0) {
        entries.push_back({"pace-fps", m.paceFps});
    }
    return entries;
}

QStringList ProbeNotes(const MediaInfo& m) {
    if (!m.shortRead) {
        return {};
    }
    return {ShortReadNote(m, QString::fromLatin1(kShortReadPattern))};
}

void PrintText(const SourceLoad& load) {
    for (const ProbeEntry& e : ProbeEntries(load)) {
        // Entries that are not bool must hold whole numbers, as toInteger() falls back to 0 for a
        // fraction.
        const QString value = e.value.isBool()
                                  ? QString::fromLatin1(e.value.toBool() ? "yes" : "no")
                                  : QString::number(e.value.toInteger());
        std::printf("%s: %s\n", e.key, qPrintable(value));
    }
    for (const QString& note : ProbeNotes(load.media)) {
        std::printf("note: %s\n", qPrintable(note));
    }
}

void PrintJson(const QString& source, const SourceLoad& load) {
    QJsonObject object;
    object.insert(QStringLiteral("source"), source);
    for (const ProbeEntry& e : ProbeEntries(load)) {
        // QJsonObject keeps its keys sorted, so the order of ProbeEntries shows only in the text
        // form.
        object.insert(QLatin1String(e.key), e.value);
    }
    object.insert(QStringLiteral("notes"), QJsonArray::fromStringList(ProbeNotes(load.media)));
    PrintJsonLine(object);
}

} // namespace

int RunProbeCommand(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"json", nullptr}};
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    const bool json = parse.arguments.IsSet("json");
    const QStringList& rest = parse.arguments.Positional();
    if (rest.size() != 1) {
        return UsageError(QStringLiteral("probe takes one SOURCE and the option --json, got %1")
                              .arg(rest.isEmpty() ? QStringLiteral("nothing") : rest.join(u' ')));
    }
    const QString source = QFileInfo(rest[0]).absoluteFilePath();
    // Declared before the work folder, so it is destroyed after it and still exists while the
    // folder object goes.
    Interruption interruption;
    RunWorkFolder work;
    if (!work.IsReady()) {
        return Failed(work.Error());
    }
    SourceLoad load;
    {
        // The inner block destroys the progress object before a result or an error is printed.
        TerminalProgress progress(QStringLiteral("loading"));
        load = LoadSource(source, work.Paths(), progress, LoadScope::AllFrames, nullptr,
                          interruption.Stop());
    }
    // Checked before the load's own outcome, so a stopped run is reported with the signal and its
    // exit code and not as a load failure. This holds even if the load had just succeeded.
    if (interruption.Signal() != 0) {
        return Failed(QStringLiteral("stopped by %1").arg(QLatin1String(interruption.SignalName())),
                      interruption.ExitCode());
    }
    if (!load.outcome) {
        return Failed(LoadFailureText(source, load.outcome));
    }
    if (json) {
        PrintJson(source, load);
    } else {
        PrintText(load);
    }
    return kExitOk;
}
