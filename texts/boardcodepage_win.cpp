// Code-page conversion through the Windows code-page functions.
#include "texts/boardcodepage.h"

#include <windows.h>

namespace {

UINT CodePageNumber(BoardCodePage codePage) {
    return codePage == BoardCodePage::Korean949 ? 949 : 1252;
}

} // namespace

bool EncodeForBoard(const QString& text, BoardCodePage codePage, QByteArray* bytes,
                    QString* unavailable) {
    bytes->clear();
    if (unavailable) {
        unavailable->clear();
    }
    // WideCharToMultiByte rejects a length of 0, which would make an empty text look like a
    // failure.
    if (text.isEmpty()) {
        return true;
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    // The first call only measures. Without WC_NO_BEST_FIT_CHARS a look-alike could be used
    // silently, such as "A" for U+0100; with it, `usedDefault` reports such characters.
    const int size = WideCharToMultiByte(CodePageNumber(codePage), WC_NO_BEST_FIT_CHARS, wide,
                                         length, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) {
        return false;
    }
    // The explicit length leaves out the terminating null, so `size` counts text bytes only:
    // U+AC00 and "A" need 2 + 1 = 3 in CP949.
    bytes->resize(size);
    WideCharToMultiByte(CodePageNumber(codePage), WC_NO_BEST_FIT_CHARS, wide, length, bytes->data(),
                        size, nullptr, &usedDefault);
    return !usedDefault;
}

QString DecodeFromBoard(const QByteArray& bytes, BoardCodePage codePage, QString* unavailable) {
    if (unavailable) {
        unavailable->clear();
    }
    // A length of 0 is an error for MultiByteToWideChar too.
    if (bytes.isEmpty()) {
        return {};
    }
    const int length = static_cast<int>(bytes.size());
    const int size =
        MultiByteToWideChar(CodePageNumber(codePage), 0, bytes.constData(), length, nullptr, 0);
    // Left unfilled because the second call writes all `size` units.
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(CodePageNumber(codePage), 0, bytes.constData(), length,
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}
