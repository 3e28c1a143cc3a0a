/*
 * Translates queue states and board formats into the fixed words of queue files and the command
 * line, and back. Both directions scan the same table, so one new row makes a new enum value both
 * writable and readable. A value without a row gives an empty text, an unknown word gives nullopt.
 */
#include "engine/queue/queueitem.h"

#include <array>
#include <utility>

namespace {

constexpr std::array kStateNames{
    std::pair{QueueState::Waiting, "waiting"}, std::pair{QueueState::Running, "running"},
    std::pair{QueueState::Done, "done"},       std::pair{QueueState::Failed, "failed"},
    std::pair{QueueState::Stopped, "stopped"}, std::pair{QueueState::Refused, "refused"},
};

constexpr std::array kFormatKeys{
    std::pair{BoardFormat::Qmb2, "qmb"}, std::pair{BoardFormat::Qmc1, "qmc1"},
    std::pair{BoardFormat::Qma, "qma"},  std::pair{BoardFormat::Qmd, "qmd"},
    std::pair{BoardFormat::Qia, "qia"},  std::pair{BoardFormat::Qib, "qib"},
};

} // namespace

const char* QueueStateName(QueueState state) {
    for (const auto& [s, name] : kStateNames) {
        if (s == state) {
            return name;
        }
    }
    return "";
}

std::optional<QueueState> QueueStateOfName(const QString& name) {
    for (const auto& [s, n] : kStateNames) {
        // The comparison is exact and case-sensitive: "done" gives Done, "Done" gives nullopt.
        if (name == QLatin1String(n)) {
            return s;
        }
    }
    return std::nullopt;
}

QString FormatKey(BoardFormat format) {
    for (const auto& [f, key] : kFormatKeys) {
        if (f == format) {
            return QLatin1String(key);
        }
    }
    return {};
}

std::optional<BoardFormat> FormatOfKey(const QString& key) {
    for (const auto& [f, k] : kFormatKeys) {
        if (key == QLatin1String(k)) {
            return f;
        }
    }
    return std::nullopt;
}
