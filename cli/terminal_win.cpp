/*
 * Asks _isatty about stderr; any nonzero result, not just 1, counts.
 */
#include "cli/terminalprogress.h"

#include <cstdio>
#include <io.h>

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}
