#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <type_traits>

// The values of the command options: whole numbers and "AxB" pairs. The ranges are checked
// by the caller (CheckJob's parts).

template <typename T> bool ParseWhole(const QString& text, T& value) {
    bool ok = false;
    const T n = std::is_signed_v<T> ? T(text.toInt(&ok, 10)) : T(text.toUInt(&ok, 10));
    if (ok) {
        value = n;
    }
    return ok;
}
inline constexpr auto ParseInt = ParseWhole<int>;
inline constexpr auto ParseUnsigned = ParseWhole<std::uint32_t>;

// "AxB", either case of x.
template <typename T, typename Parse> bool ParsePair(const QString& text, Parse parse, T& a, T& b) {
    const QStringList parts = text.toLower().split(u'x');
    return parts.size() == 2 && parse(parts[0], a) && parse(parts[1], b);
}
