#include "engine/readers/h264pictures.h"

namespace {

constexpr unsigned kNonIdrSlice = 1;
constexpr unsigned kIdrSlice = 5;

} // namespace

int CountStreamPictures(const QByteArray& stream) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.constData());
    const qsizetype size = stream.size();
    int pictures = 0;
    // Every start code, of three bytes or four, ends in 00 00 01; the header byte and the byte
    // behind it follow.
    for (qsizetype i = 0; i + 4 < size; ++i) {
        if (bytes[i + 2] > 1) {
            i += 2; // no start code can end before i + 3
            continue;
        }
        if (bytes[i] != 0 || bytes[i + 1] != 0 || bytes[i + 2] != 1) {
            continue;
        }
        const unsigned type = bytes[i + 3] & 0x1Fu;
        if ((type == kNonIdrSlice || type == kIdrSlice) && (bytes[i + 4] & 0x80u) != 0) {
            ++pictures;
        }
        i += 3;
    }
    return pictures;
}
