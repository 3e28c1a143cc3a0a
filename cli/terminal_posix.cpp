/*
 * Asks isatty about the descriptor behind stderr; 1 means a terminal.
 */
#include "cli/terminalprogress.h"

#include <cstdio>
#include <unistd.h>

bool StandardErrorIsTerminal() {
    return isatty(fileno(stderr)) == 1;
}
