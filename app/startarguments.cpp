/*
 * Turns the command line into a StartRequest: an explicit --view, in either spelling, is settled
 * first, and only a plain first argument is probed by IsBoardFile to pick board view or window.
 */
#include "app/startarguments.h"

#include "engine/board/formattable.h"

#include <QFile>

#include <array>
#include <cstdint>

namespace {

constexpr char kViewOption[] = "--view";

} // namespace

bool IsBoardFile(const QString& path) {
    // The extension is enough without opening the file, so a missing file can still count as a
    // board.
    if (FormatOfExtension(path) != nullptr) {
        return true;
    }
    QFile file(path);
    std::array<std::uint8_t, 4> head{};
    // An unopenable file or one under four bytes yields false, which sends it to the window as a
    // source.
    return file.open(QIODevice::ReadOnly) &&
           file.read(reinterpret_cast<char*>(head.data()), head.size()) == qint64(head.size()) &&
           FindBoardFormat(head) != nullptr;
}

StartRequest ReadStartArguments(const QStringList& arguments) {
    using Kind = StartRequest::Kind;
    if (arguments.isEmpty()) {
        return {};
    }
    const QString view = QLatin1String(kViewOption);
    const QString& first = arguments[0];
    if (first.startsWith(view + u'=')) {
        // Skips the '=' too: "--view=a.qmd" gives mid(7), "a.qmd".
        const QString file = first.mid(view.size() + 1);
        if (file.isEmpty() || arguments.size() != 1) {
            return {Kind::Wrong, {}, QStringLiteral("--view takes one FILE")};
        }
        return {Kind::BoardView, file, {}};
    }
    if (first == view) {
        if (arguments.size() != 2 || arguments[1].isEmpty()) {
            return {Kind::Wrong, {}, QStringLiteral("--view takes one FILE")};
        }
        return {Kind::BoardView, arguments[1], {}};
    }
    // A source is the first argument; the window has always ignored any after it.
    return {IsBoardFile(first) ? Kind::BoardView : Kind::Window, first, {}};
}
