#pragma once

// Exit codes of clipvane-cli.
enum CliExit : int {
    kExitOk = 0,     // the job was done (for convert: the output was written)
    kExitFailed = 1, // the job failed; a message on standard error says why
    kExitUsage = 2,  // the command line was wrong
};
