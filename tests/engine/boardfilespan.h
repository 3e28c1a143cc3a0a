#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "engine/readers/boardfilereport.h"

#include <cstdint>
#include <map>
#include <span>

inline std::span<const std::uint8_t> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// True when one of the lines holds `text`.
inline bool AnyLineHolds(const QStringList& lines, const QString& text) {
    for (const QString& line : lines) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}

// Pictures a decoder handed over, by frame number.
using PictureMap = std::map<int, QImage>;

// What one reader made of a file: its report and the pictures it decoded.
struct Decoded {
    BoardFileReport report;
    PictureMap pictures;
};

// Runs `reader` (ReadFrameSequenceFile, ReadStillFile, ...) over `file`, keeping every picture.
template <typename Reader> Decoded DecodeWith(Reader reader, const QByteArray& file) {
    Decoded d;
    d.report = reader(Span(file), [&d](int n, const QImage& picture) {
        d.pictures[n] = picture;
        return true;
    });
    return d;
}
