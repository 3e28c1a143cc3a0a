#include "cli/commands.h"

bool DisplayAvailable() {
    return true; // the desktop is always there
}
