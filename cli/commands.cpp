/*
 * Holds the fixed table that ties each sub-command's name to its usage text, its handler and its
 * --json flag, and hands it out as a read-only view. Nothing is run or parsed here: a caller looks
 * up an entry by name, prints its texts or calls its handler with the remaining arguments. The
 * handlers are defined elsewhere and referred to by address, so adding a command takes a
 * declaration in the header, a definition and an entry here. The order of the entries is the order
 * in which a caller walking the view meets them.
 */
#include "cli/commands.h"

#include <array>

namespace {

// The array's length is deduced from the entries, so there is no count to keep in step. Fields are
// given by position: name, synopsis, summary, handler, then optionally the --json flag, which is
// false when left out, as for `decode` and `usb`. The flag has to agree with what the handler
// accepts, since it decides how a failure is printed. `help` has a null handler, so code that
// walks the table must test `run` before calling it. Limits and defaults such as "fps 1-120" are
// plain text here, so a change to a check or a default needs the same change in these strings.
constexpr std::array kCommands{
    // No run: the dispatcher answers help itself.
    CliCommand{"help", "[COMMAND]", "show the usage of clipvane-cli or of one command", nullptr},
    CliCommand{"probe", "SOURCE [--json]",
               "load a source and print its size, frames, frame duration, preview size and "
               "whether it is a still picture; --json prints one JSON object with the same keys "
               "(numbers as numbers, yes/no as true/false, the notes as an array), a failure as "
               "one object (error, exit)",
               &RunProbeCommand, true},
    CliCommand{
        "convert",
        "SOURCE OUTPUT [--board NAME|FILE.json] [--modules AxD] [--module-size WxH] "
        "[--fps N] [--crop X,Y,W,H] [--filter LEVEL] [--qmc1] [--gamma G|R,G,B] "
        "[--brightness PCT] [--white R,G,B] [--no-correction] [--no-thumbnail] [--json] | "
        "SOURCE... --out-dir DIR [--format qmb|qmc1|qma|qmd] [--still-format qia|qib] "
        "[--jobs N|auto] [--skip-bad] [options]",
        "convert a source for a board; OUTPUT's extension picks the format (.qmb .qma "
        ".qmd for movies, .qia .qib for stills); modules 1-1024 each, module size 1-64 "
        "pixels each, fps 1-120, filter level 0-100; defaults: 8x4 modules of 16x16, 30 "
        "fps, the whole preview, filter off; --crop is in preview pixels; --qmc1 writes "
        "the second .qmb header variant; --board takes a saved board's values (or a "
        "board file's), which the options given with it override; --gamma (1.0-4.0, one "
        "or one per channel), --brightness (10-100 %) and --white (gains 50-100 % each) "
        "turn the board's colour correction on, --no-correction off; OUTPUT may not be "
        "the source, a device, a FIFO "
        "or a folder; the thumbnail NAME.bmp beside it replaces only an earlier "
        "thumbnail (a 24-bit BMP of at most 320x240), never another file; "
        "--no-thumbnail writes none; --json prints the result as one JSON object (output, "
        "size-bytes, size-kb, thumbnail or null with thumbnail-missing, frames, fps to three "
        "decimals, notes), a failure as one object (error, exit); "
        "SIGINT, SIGTERM and SIGHUP stop the tools, remove the work files and the partial "
        "output and exit 130, 143 and 129; once the output is in place the job finishes "
        "and exits 0; with --out-dir every SOURCE goes to DIR/NAME.EXT, movies in "
        "--format (default qmb), stills in --still-format (default qia), --jobs at once "
        "(default 1; auto: one per core); every item is checked first and when one is "
        "refused nothing is converted (--skip-bad: the others are); --json prints one "
        "object per item as it ends (source, output, state, size-bytes, reason) and a "
        "summary; exit 0 when every item is done, 1 when any is not, 130/143/129 when "
        "interrupted (finished items stay)",
        &RunConvertCommand, true},
    CliCommand{"queue", "run|show FILE [--jobs N|auto] [--json] [--skip-bad]",
               "run a queue file (the items that wait, those cut off by an earlier run first, "
               "checked as convert --out-dir checks them, their states written back to the "
               "file), or show its items and states; --json: one object per item",
               &RunQueueCommand, true},
    CliCommand{"text",
               "MESSAGE OUTPUT [--board NAME|FILE | --modules AxD --module-size WxH] [--fps N] "
               "[--font FAMILY] "
               "[--size PX] [--bold] [--color #RRGGBB] [--background #RRGGBB] [--outline PX] "
               "[--outline-color #RRGGBB] [--align left|center|right] [--scroll none|left|up] "
               "[--speed PX] [--repeat N] [--duration S] [--smooth] [--text-file FILE] [--json]",
               "draw a text at the board's own size, one board pixel per font pixel, and write "
               "it as OUTPUT (the extension picks the format as for convert: .qmb .qma .qmd for "
               "a clip, .qia .qib for a still text); the message may hold several lines "
               "(--text-file FILE: read it from a UTF-8 file instead, OUTPUT the only argument); "
               "--font any installed family (default NanumGothic; one not installed falls back "
               "with a note), --size in board pixels (default: fits the board's height), colours "
               "as #RRGGBB (white on black by default), --outline 0-2 pixels (--outline-color, "
               "black), --align (center), --scroll none (default), left (one line from the right "
               "edge until its last column has left) or up, --speed 1-500 board pixels per "
               "second (40), --repeat passes of a scroll (1), --duration seconds of a still text "
               "in a movie format (5), --smooth anti-aliases the glyphs (off: every pixel is one "
               "of the colours); at most 2000 characters and 10 minutes; --board and the board's "
               "options (--gamma, --brightness, --white, --no-correction) as for convert; --json "
               "as for convert",
               &RunTextCommand, true},
    CliCommand{"info", "FILE... [--json] [--decode]",
               "check board files (.qmb .qma .qmd .qia .qib): print every header field, then "
               "\"ok\" or one line per problem; exit 0 only when every file is sound; --decode "
               "also decodes every picture (ffmpeg for .qmb) and prints their count (fewer than "
               "the stream holds is a problem); --json "
               "prints one JSON object per file with the same keys (file, the header fields, "
               "numbers as numbers, notes and problems as arrays, ok, decoded-pictures), a failure "
               "of the command as one object (error, exit)",
               &RunInfoCommand, true},
    CliCommand{"decode", "FILE OUTDIR [--scale K]",
               "write what the board will show as PNG pictures: every frame, or the still "
               "picture; --scale enlarges K times (1-64) with nearest pixels; earlier "
               "frame_NNNN.png and picture.png in OUTDIR are removed first, nothing else",
               &RunDecodeCommand},
    CliCommand{"board",
               "list [--json] | show NAME [--json] | save NAME [OPTIONS] [--movie FORMAT] "
               "[--still FORMAT] [--qmc1] [--qib] [--replace] | remove NAME | export NAME FILE | "
               "import FILE [--replace]",
               "keep boards by name in the settings: list them (--json: one JSON object per "
               "board), show one, save one from convert's board options (--modules, "
               "--module-size, --fps, --filter, --gamma, --brightness, --white; --movie QMB2, "
               "QMC1, QMA or QMD, --still QIA or QIB; --qmc1 and --qib for short), remove one, "
               "export one to a JSON file, import one from it; a name is 1-64 characters "
               "without '/' or '\\' and is not replaced without --replace",
               &RunBoardCommand, true},
    CliCommand{"usb", "nand|play ROOT FILE... [--eject] | repair ROOT",
               "write up to ten .qmb/.qma/.qmd files with the board's scenario files to a drive "
               "root (ROOT, a folder): nand puts them into nand1/ (30 MB at most) with "
               "usb2nand.qcf, play into usbplay/; everything is checked first and flushed to "
               "the drive before it says so; --eject then unmounts and powers off the stick; "
               "repair settles a write cut short on ROOT (as every write does first)",
               &RunUsbCommand},
};

} // namespace

// The view points into a constant with static storage, so it stays valid for the whole run and can
// be kept or fetched again at no cost. Its length follows the table. The entries cannot be changed
// or extended through it; a caller that wants a further command beside these has to build a list
// of its own from copies, and the text pointers in such copies stay valid because they refer to
// string literals.
std::span<const CliCommand> CliCommands() {
    return kCommands;
}
