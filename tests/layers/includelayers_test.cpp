// Keeps the includes honest: a file includes only headers of its own layer and of the layers
// below it, as the build targets already link them. The table below is the layer order of
// README.md's "Code layout"; a folder with C++ files that it does not name fails the test.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Layer {
    const char* folder;            // below the source root; the longest match wins
    std::vector<const char*> uses; // the layers it may include, its own among them
    bool formsAllowed = false;     // "ui_<form>.h", generated from res/ forms
};

// Headers generated into the build (the version) belong to no layer; every layer but the
// standalone tools may use them.
constexpr const char* kGenerated = "clipvane";

// nalspan/ and qzip/ stand alone: only their own headers, named without a folder. Inside
// engine/ each sub-folder uses only the ones before it; writers and readers do not use each
// other.
const std::vector<Layer> kLayers{
    {"nalspan", {}},
    {"qzip", {}},
    {"engine/base", {"engine/base", kGenerated}},
    {"engine/picture", {"engine/base", "engine/picture", kGenerated}},
    {"engine/media", {"engine/base", "engine/picture", "engine/media", kGenerated}},
    {"engine/board", {"engine/base", "engine/picture", "engine/media", "engine/board", kGenerated}},
    {"engine/text",
     {"engine/base", "engine/picture", "engine/media", "engine/board", "engine/text", kGenerated}},
    {"engine/writers",
     {"engine/base", "engine/picture", "engine/media", "engine/board", "engine/writers",
      kGenerated}},
    {"engine/readers",
     {"engine/base", "engine/picture", "engine/media", "engine/board", "engine/readers",
      kGenerated}},
    {"engine/job",
     {"engine/base", "engine/picture", "engine/media", "engine/board", "engine/text",
      "engine/writers", "engine/readers", "engine/job", kGenerated}},
    {"engine/queue",
     {"engine/base", "engine/picture", "engine/media", "engine/board", "engine/text",
      "engine/writers", "engine/readers", "engine/job", "engine/queue", kGenerated}},
    {"texts", {"engine/*", "texts", kGenerated}},
    {"usb/core", {"engine/*", "texts", "usb/core", kGenerated}},
    {"widgets", {"engine/*", "texts", "widgets", kGenerated}},
    {"ui", {"engine/*", "texts", "widgets", "ui", kGenerated}, true},
    {"usb", {"engine/*", "texts", "usb/core", "widgets", "usb", kGenerated}, true},
    {"cli", {"engine/*", "texts", "usb/core", "cli", kGenerated}},
    {"cli/view", {"engine/*", "texts", "usb/core", "widgets", "ui", "cli", "cli/view", kGenerated}},
    {"app", {"engine/*", "texts", "usb/core", "usb", "widgets", "ui", "app", kGenerated}, true},
};

// Folders that hold no layer's code: tests, benchmarks, resources and the build (any folder
// with a CMakeCache.txt is a build folder too).
const QStringList kNotLayers{"tests", "bench", "res", "docs", "scripts", "cmake", "build", ".git"};

// The no-widget layers may not name Qt Widgets either.
bool WithoutWidgets(const Layer& layer) {
    const QString folder = QLatin1String(layer.folder);
    return folder.startsWith(QLatin1String("engine/")) || folder == "texts" ||
           folder == "usb/core" || folder == "cli" || folder == "nalspan" || folder == "qzip";
}

// The layer whose folder is the longest one `path` lies below; nullptr for none.
const Layer* LayerOf(const QString& path) {
    const Layer* best = nullptr;
    for (const Layer& layer : kLayers) {
        const QString prefix = QLatin1String(layer.folder) + u'/';
        if (path.startsWith(prefix) && (!best || qstrlen(layer.folder) > qstrlen(best->folder))) {
            best = &layer;
        }
    }
    return best;
}

// Whether `layer` may include the header `name` (named from the include root): the header's
// own layer, by the longest match, must be one the layer uses ("engine/*": any of engine's).
bool MayInclude(const Layer& layer, const QString& name) {
    if (name.contains(QLatin1String(".."))) {
        return false;
    }
    const Layer* target = LayerOf(name);
    const QString folder =
        target ? QLatin1String(target->folder) : name.section(u'/', 0, 0); // kGenerated
    for (const char* used : layer.uses) {
        const QLatin1String u(used);
        const bool anyEngine =
            u == QLatin1String("engine/*") && target && folder.startsWith(QLatin1String("engine/"));
        if (anyEngine || folder == u) {
            return true;
        }
    }
    return false;
}

bool IsSourceFile(const QString& path) {
    return path.endsWith(".cpp") || path.endsWith(".h");
}

// What is wrong with the includes of the file at `relativePath` (below the source root) whose
// text is `text`: one line per include its layer may not use. `besideExists` says whether a
// header named without a folder stands beside the file.
QStringList IncludeViolations(const QString& relativePath, const QString& text,
                              const std::function<bool(const QString&)>& besideExists) {
    QStringList found;
    const Layer* layer = LayerOf(relativePath);
    if (!layer) {
        return {relativePath + QStringLiteral(": in no layer of the table")};
    }
    static const QRegularExpression include(
        QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
        QRegularExpression::MultilineOption);
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool quoted = m.captured(1) == u'"';
        const QString name = m.captured(2).trimmed();
        const QString where = relativePath + QStringLiteral(": #include ") +
                              m.captured(0).mid(m.captured(0).indexOf(m.captured(1)));
        if (!quoted) {
            if (WithoutWidgets(*layer) && name.startsWith(QLatin1String("QtWidgets"))) {
                found << where + QStringLiteral(" (Qt Widgets in a layer without widgets)");
            }
            continue;
        }
        if (!name.contains(u'/')) {
            const bool form = layer->formsAllowed && name.startsWith(QLatin1String("ui_"));
            if (!form && !besideExists(name)) {
                found << where + QStringLiteral(" (name it from the include root)");
            }
            continue;
        }
        if (!MayInclude(*layer, name)) {
            found << where + QStringLiteral(" (not a layer %1/ may use)").arg(layer->folder);
        }
    }
    return found;
}

const QDir kRoot(QStringLiteral(CLIPVANE_SOURCE_DIR));

QStringList LayerSources(const Layer& layer) {
    QStringList files;
    QDirIterator it(kRoot.filePath(QLatin1String(layer.folder)), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = kRoot.relativeFilePath(it.next());
        if (IsSourceFile(path) && LayerOf(path) == &layer) {
            files << path;
        }
    }
    files.sort();
    return files;
}

QStringList ViolationsOnDisk(const QString& relativePath) {
    QFile file(kRoot.filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return {relativePath + QStringLiteral(": cannot be read")};
    }
    const QString folder = QFileInfo(kRoot.filePath(relativePath)).path();
    return IncludeViolations(
        relativePath, QString::fromUtf8(file.readAll()),
        [&folder](const QString& name) { return QFileInfo::exists(folder + u'/' + name); });
}

TEST(IncludeLayers, EveryFileIncludesOnlyItsOwnLayerAndTheLayersBelow) {
    for (const Layer& layer : kLayers) {
        const QStringList files = LayerSources(layer);
        EXPECT_FALSE(files.isEmpty()) << layer.folder << "/ holds no source: the table is stale";
        for (const QString& file : files) {
            for (const QString& v : ViolationsOnDisk(file)) {
                ADD_FAILURE() << qPrintable(v);
            }
        }
    }
}

TEST(IncludeLayers, EveryFolderWithCodeIsALayerOfTheTable) {
    QDirIterator it(kRoot.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = kRoot.relativeFilePath(it.next());
        const QString top = path.section(u'/', 0, 0);
        if (!IsSourceFile(path) || !path.contains(u'/') || kNotLayers.contains(top) ||
            QFileInfo::exists(kRoot.filePath(top + QStringLiteral("/CMakeCache.txt")))) {
            continue;
        }
        EXPECT_NE(LayerOf(path), nullptr) << qPrintable(path) << " is in no layer of the table";
    }
}

TEST(IncludeLayers, PlantedViolationsAreCaught) {
    const auto nothingBeside = [](const QString&) { return false; };
    const struct {
        const char* file;
        const char* line;
        bool wrong;
    } cases[] = {
        {"engine/job/x.cpp", "#include \"ui/convertdlg.h\"", true},        // the GUI
        {"engine/job/x.cpp", "#include \"usb/usbwriterdlg.h\"", true},     // a USB dialog
        {"engine/media/x.h", "#  include \"cli/convertoptions.h\"", true}, // the console
        {"engine/base/x.cpp", "#include \"texts/stringtable.h\"", true},   // texts, above
        {"engine/base/x.cpp", "#include \"widgets/prompts.h\"", true},
        {"engine/base/x.cpp", "#include \"usb/core/usbwrite.h\"", true},
        {"engine/base/x.cpp", "#include \"app/converterapp.h\"", true}, // start-up
        {"engine/base/x.cpp", "#include <QtWidgets/QWidget>", true},
        {"engine/base/x.cpp", "#include \"outcome.h\"", true}, // no layer named
        {"engine/base/x.cpp", "#include \"engine/../ui/convertdlg.h\"", true},
        {"nalspan/x.cpp", "#include \"engine/base/bytes.h\"", true},
        {"qzip/x.cpp", "#include \"clipvane/version.h\"", true},
        {"usb/usbwriterdlg.cpp", "#include \"ui/convertdlg.h\"", true}, // usb no longer uses ui/
        {"texts/x.cpp", "#include \"widgets/dialogfont.h\"", true},
        {"cli/x.cpp", "#include \"widgets/prompts.h\"", true},
        {"cli/x.cpp", "#include \"ui/boardviewdlg.h\"", true},     // only view/ opens a window
        {"cli/x.cpp", "#include \"cli/view/viewwindow.h\"", true}, // cli/ is not cli/view/
        {"cli/view/x.cpp", "#include \"ui/boardviewdlg.h\"", false},
        {"cli/view/x.cpp", "#include \"cli/commands.h\"", false}, // view registers with cli/
        {"cli/view/x.cpp", "#include \"usb/usbwriterdlg.h\"", true},
        {"engine/job/x.cpp", "#include \"engine/base/outcome.h\"", false},
        // Inside engine/: each sub-folder uses only those below it.
        {"engine/board/x.cpp", "#include \"engine/writers/qmbwriter.h\"", true},
        {"engine/board/x.h", "#include \"engine/readers/boardfilereader.h\"", true},
        {"engine/board/x.h", "#include \"engine/job/conversionjob.h\"", true},
        {"engine/writers/x.cpp", "#include \"engine/job/conversionjob.h\"", true},
        {"engine/writers/x.cpp", "#include \"engine/readers/boardfilereader.h\"", true},
        {"engine/readers/x.cpp", "#include \"engine/writers/qmbheader.h\"", true},
        {"engine/media/x.cpp", "#include \"engine/board/convertparams.h\"", true},
        {"engine/picture/x.cpp", "#include \"engine/media/mediainfo.h\"", true},
        {"engine/base/x.cpp", "#include \"engine/picture/picture.h\"", true},
        {"engine/job/x.cpp", "#include \"engine/unsorted.h\"", true}, // in no sub-folder
        {"engine/writers/x.cpp", "#include \"engine/board/qmblayout.h\"", false},
        {"engine/readers/x.cpp", "#include \"engine/board/formattable.h\"", false},
        {"engine/media/x.cpp", "#include \"engine/picture/plainbmp.h\"", false},
        {"engine/job/x.cpp", "#include \"engine/writers/qmbwriter.h\"", false},
        {"engine/job/x.cpp", "#include \"engine/readers/boardmovie.h\"", false},
        {"texts/x.cpp", "#include \"engine/board/convertparams.h\"", false},
        {"engine/job/x.cpp", "#include <QString>", false},
        {"ui/convertdlg.cpp", "#include \"ui_convertdlg.h\"", false},
        {"app/main.cpp", "#include \"ui/convertdlg.h\"", false},
        {"usb/usbwriterdlg.cpp", "#include \"usb/core/usbwrite.h\"", false},
        {"cli/x.cpp", "#include \"usb/core/usbwrite.h\"", false},
    };
    for (const auto& c : cases) {
        const QStringList v =
            IncludeViolations(QLatin1String(c.file), QLatin1String(c.line), nothingBeside);
        EXPECT_EQ(!v.isEmpty(), c.wrong)
            << c.file << ": " << c.line << " " << qPrintable(v.join(u';'));
    }
    // A header beside the file may be named without its folder in the standalone tools.
    EXPECT_TRUE(
        IncludeViolations("nalspan/main.cpp", "#include \"streamname.h\"", [](const QString&) {
            return true;
        }).isEmpty());
}

} // namespace
