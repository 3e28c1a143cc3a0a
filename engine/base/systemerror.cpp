/*
 * Decodes the C library's message for an error number with the locale's 8-bit encoding.
 */
#include "engine/base/systemerror.h"

#include <cstring>

QString SystemErrorText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}
