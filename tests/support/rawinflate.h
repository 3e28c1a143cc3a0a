#pragma once

#include <QByteArray>

#include <zlib.h>

// Inflates the raw deflate stream at the start of `bytes` with zlib itself, independent of the
// project's readers. True when a complete stream ended; `used` is then its length in bytes.
inline bool InflateRawPrefix(const QByteArray& bytes, QByteArray& out, qsizetype& used) {
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) {
        return false;
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    QByteArray buffer(1 << 16, '\0');
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - zs.avail_out);
    }
    used = bytes.size() - zs.avail_in;
    inflateEnd(&zs);
    return rc == Z_STREAM_END;
}

// True when `stream` is exactly one complete raw deflate stream.
inline bool InflateRaw(const QByteArray& stream, QByteArray& out) {
    qsizetype used = 0;
    return InflateRawPrefix(stream, out, used) && used == stream.size();
}
