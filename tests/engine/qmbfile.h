#pragma once

// Reading a written .qmb file back for the tests: its fields, its table, the stream with its
// start codes put back, the access-unit rule applied to that stream, and a decode by ffprobe.

#include "engine/base/bytes.h"
#include "engine/base/crc16.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <vector>

struct QmbFile {
    bool valid = false;
    bool qmc1 = false;
    std::uint16_t imageWidth = 0;
    std::uint16_t imageHeight = 0;
    std::uint32_t frameBytes = 0;
    std::uint32_t frameTotal = 0;
    std::uint16_t framePeriod = 0;
    std::uint16_t tableOffset = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t maxUnitBytes = 0;
    std::uint32_t reserved = 0; // bytes 28-31 in QMB2, 12-15 in QMC1
    std::uint16_t headerCrc = 0;
    std::uint16_t headerCheck = 0; // QMC1 only
    bool crcMatches = false;
    std::vector<std::uint16_t> table;
    QByteArray padding; // between the table and the data
    QByteArray stream;  // as stored, start codes replaced
};

inline QmbFile ParseQmbFile(const QByteArray& bytes) {
    QmbFile f;
    if (bytes.size() < 64) {
        return f;
    }
    const auto* h = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const QByteArray magic = bytes.left(4);
    if (magic != "QMB2" && magic != "QMC1") {
        return f;
    }
    f.qmc1 = magic == "QMC1";
    f.imageWidth = GetLe16(h + 4);
    f.imageHeight = GetLe16(h + 6);
    f.frameBytes = GetLe32(h + 8);
    f.frameTotal = GetLe32(h + (f.qmc1 ? 28 : 12));
    f.reserved = GetLe32(h + (f.qmc1 ? 12 : 28));
    f.framePeriod = GetLe16(h + 16);
    f.tableOffset = GetLe16(h + 18);
    f.dataOffset = GetLe32(h + 20);
    f.maxUnitBytes = GetLe32(h + 24);
    f.headerCrc = GetLe16(h + 32);
    f.headerCheck = GetLe16(h + 34);
    f.crcMatches = Crc16Xmodem(h, 32) == f.headerCrc;
    const qsizetype tableEnd = 64 + 2 * static_cast<qsizetype>(f.frameTotal);
    if (tableEnd > f.dataOffset || f.dataOffset > bytes.size()) {
        return f;
    }
    for (std::uint32_t i = 0; i < f.frameTotal; ++i) {
        f.table.push_back(GetLe16(h + 64 + 2 * i));
    }
    f.padding = bytes.mid(tableEnd, f.dataOffset - tableEnd);
    f.stream = bytes.mid(f.dataOffset);
    f.valid = true;
    return f;
}

inline QmbFile ReadQmbFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return ParseQmbFile(file.readAll());
}

// The stream with 00 00 00 01 written back at the start of every unit of the table (all units
// below 64 KiB, so the table gives the offsets directly).
inline QByteArray RestoreStartCodes(const QmbFile& f) {
    QByteArray s = f.stream;
    qsizetype at = 0;
    for (std::uint16_t length : f.table) {
        if (at + 4 <= s.size()) {
            s.replace(at, 4, QByteArray::fromHex("00000001"));
        }
        at += length;
    }
    return s;
}

// Access-unit lengths by the length tool's rule: only 4-byte start codes count; a unit starts
// at a slice (type 1 or 5, low four bits of the header byte) whose next byte has its top bit
// set, and ends before the next such slice or picture parameter set. The unit still open when
// the data ends, started or not, ends there.
inline std::vector<std::uint32_t> UnitLengthsByRule(const QByteArray& s) {
    const auto at = [&s](qsizetype i) { return static_cast<std::uint8_t>(s[i]); };
    std::vector<std::uint32_t> lengths;
    qsizetype unitStart = 0;
    bool started = false;
    for (qsizetype i = 0; i + 5 < s.size(); ++i) {
        if (at(i) != 0 || at(i + 1) != 0 || at(i + 2) != 0 || at(i + 3) != 1) {
            continue;
        }
        const int type = at(i + 4) & 0x0f;
        const bool first = (at(i + 5) & 0x80) != 0;
        if (started && first && (type == 1 || type == 5 || type == 8)) {
            lengths.push_back(static_cast<std::uint32_t>(i - unitStart));
            unitStart = i;
            started = false;
        }
        if (!started && first && (type == 1 || type == 5)) {
            started = true;
        }
    }
    if (unitStart < s.size()) {
        lengths.push_back(static_cast<std::uint32_t>(s.size() - unitStart));
    }
    return lengths;
}

// Slices that begin a picture (first_mb_in_slice 0), behind 3- or 4-byte start codes.
inline int PictureStartingSlices(const QByteArray& s) {
    int count = 0;
    for (qsizetype i = 0; i + 4 < s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            const int type = static_cast<std::uint8_t>(s[i + 3]) & 0x1f;
            if ((type == 1 || type == 5) && (static_cast<std::uint8_t>(s[i + 4]) & 0x80) != 0) {
                ++count;
            }
            i += 2;
        }
    }
    return count;
}

struct DecodedStream {
    bool ok = false;
    int width = 0;
    int height = 0;
    int pictures = 0;
    QString errors;
};

// Decodes a raw H.264 stream file with ffprobe and counts its pictures.
inline DecodedStream DecodeWithFfprobe(const QString& streamPath) {
    DecodedStream d;
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                 QStringLiteral("h264"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                 QStringLiteral("-show_entries"),
                 QStringLiteral("stream=width,height,nb_read_frames"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), streamPath});
    if (!probe.waitForFinished(120000) || probe.exitCode() != 0) {
        d.errors = QString::fromLocal8Bit(probe.readAllStandardError());
        return d;
    }
    d.errors = QString::fromLocal8Bit(probe.readAllStandardError());
    for (const QString& line : QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0).trimmed();
        const int value = line.section(u'=', 1).trimmed().toInt();
        if (key == u"width") {
            d.width = value;
        } else if (key == u"height") {
            d.height = value;
        } else if (key == u"nb_read_frames") {
            d.pictures = value;
        }
    }
    d.ok = d.width > 0 && d.height > 0;
    return d;
}
