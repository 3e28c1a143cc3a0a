#pragma once

#include <QString>

// The operating system's text for an error number ("No space left on device").
QString SystemErrorText(int errorNumber);

// True when `text` holds the system's text for some error number: a message that names the
// system's cause ("av_interleaved_write_frame(): Input/output error").
bool HoldsSystemErrorText(const QString& text);
