#include "cli/commands.h"

#include <array>

namespace {

constexpr std::array kCommands{
    CliCommand{"help", "[COMMAND]", "show the usage of clipvane-cli or of one command",
               &RunHelpCommand},
    CliCommand{"probe", "SOURCE",
               "load a source and print its size, frames, frame duration, preview size and "
               "whether it is a still picture",
               &RunProbeCommand},
    CliCommand{"convert",
               "SOURCE OUTPUT [--modules AxD] [--module-size WxH] [--fps N] [--crop X,Y,W,H] "
               "[--filter LEVEL] [--qmc1]",
               "convert a source for a board; OUTPUT's extension picks the format (.qmb .qma "
               ".qmd for movies, .qia .qib for stills); defaults: 8x4 modules of 16x16, 30 fps, "
               "the whole preview, filter off; --crop is in preview pixels; --qmc1 writes the "
               "second .qmb header variant",
               &RunConvertCommand},
    CliCommand{"info", "FILE...",
               "check board files (.qmb .qma .qmd .qia .qib): print every header field, then "
               "\"ok\" or one line per problem; exit 0 only when every file is sound",
               &RunInfoCommand},
    CliCommand{"decode", "FILE OUTDIR [--scale K]",
               "write what the board will show as PNG pictures: every frame, or the still "
               "picture; --scale enlarges K times with nearest pixels",
               &RunDecodeCommand},
    CliCommand{"usb", "nand|play ROOT FILE... [--eject]",
               "write up to ten .qmb/.qma/.qmd files with the board's scenario files to a drive "
               "root (ROOT, a folder): nand puts them into nand1/ (30 MB at most) with "
               "usb2nand.qcf, play into usbplay/; everything is checked first and flushed to "
               "the drive before it says so; --eject then unmounts and powers off the stick",
               &RunUsbCommand},
};

} // namespace

std::span<const CliCommand> CliCommands() {
    return kCommands;
}
