#pragma once

#include <QString>

// The operating system's text for an error number ("No space left on device").
QString SystemErrorText(int errorNumber);
