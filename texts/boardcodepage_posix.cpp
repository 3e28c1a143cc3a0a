// Code-page conversion through iconv (glibc knows CP949 and CP1252).
#include "texts/boardcodepage.h"

#include "engine/base/systemerror.h"

#include <cerrno>
#include <iconv.h>

namespace {

const char* IconvName(BoardCodePage codePage) {
    return codePage == BoardCodePage::Korean949 ? "CP949" : "CP1252";
}

// Owns one iconv descriptor for one direction of conversion. It cannot be copied, because two
// owners would close the same descriptor twice. Run must be called only when valid() is true.
class Converter {
public:
    Converter(const char* to, const char* from, QString* unavailable) : cd_(iconv_open(to, from)) {
        if (!valid() && unavailable) {
            *unavailable = SystemErrorText(errno);
        }
    }
    ~Converter() {
        if (valid()) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; on an unconvertible or incomplete sequence calls `onBad` with the
    // input position and returns false when it asks to stop.
    template <typename OnBad>
    bool Run(const char* data, size_t size, QByteArray* out, OnBad onBad) {
        // iconv takes a non-const pointer but only moves it forward; the input bytes are not
        // written.
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        char buffer[1024];
        while (inLeft > 0) {
            char* o = buffer;
            size_t oLeft = sizeof buffer;
            const size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            // Output is kept even when iconv stops early, since the part before the stop is
            // already converted and `in` has moved past it.
            out->append(buffer, static_cast<qsizetype>(o - buffer));
            // E2BIG only says that the buffer is full: the next round goes on from `in` with an
            // empty buffer.
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                // A handler that returns true must have advanced the input, or the loop would meet
                // the same bytes again without end.
                if (!onBad(&in, &inLeft, out)) {
                    return false;
                }
            }
        }
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        // A null input asks iconv for any closing shift sequence.
        iconv(cd_, nullptr, nullptr, &o, &oLeft);
        out->append(buffer, static_cast<qsizetype>(o - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

} // namespace

bool EncodeForBoard(const QString& text, BoardCodePage codePage, QByteArray* bytes,
                    QString* unavailable) {
    bytes->clear();
    if (unavailable) {
        unavailable->clear();
    }
    // Naming the byte order keeps iconv from expecting or writing a byte order mark.
    Converter c(IconvName(codePage), "UTF-16LE", unavailable);
    if (!c.valid()) {
        return false;
    }
    QByteArray utf16;
    utf16.reserve(text.size() * 2);
    for (const QChar ch : text) {
        // Low byte first, whatever the host's order: U+AC00 becomes 00 AC.
        utf16.append(static_cast<char>(ch.unicode() & 0xFF));
        utf16.append(static_cast<char>(ch.unicode() >> 8));
    }
    // Stops at the first character without a code. `bytes` may then hold the part before it, so
    // the result must be checked before using them.
    return c.Run(utf16.constData(), static_cast<size_t>(utf16.size()), bytes,
                 [](char**, size_t*, QByteArray*) { return false; });
}

QString DecodeFromBoard(const QByteArray& bytes, BoardCodePage codePage, QString* unavailable) {
    if (unavailable) {
        unavailable->clear();
    }
    Converter c("UTF-16LE", IconvName(codePage), unavailable);
    if (!c.valid()) {
        return {};
    }
    QByteArray utf16;
    c.Run(bytes.constData(), static_cast<size_t>(bytes.size()), &utf16,
          [](char** in, size_t* inLeft, QByteArray* out) {
              // U+FFFD in little-endian order. Skipping just one byte lets decoding resume at the
              // next: 41 FF 42 in CP949 gives "A", U+FFFD, "B".
              out->append("\xFD\xFF", 2);
              ++*in;
              --*inLeft;
              return true;
          });
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}
