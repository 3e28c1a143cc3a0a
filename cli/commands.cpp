#include "commands.h"

#include <array>

namespace {

constexpr std::array kCommands{
    CliCommand{"help", "[COMMAND]", "show the usage of clipvane-cli or of one command",
               &RunHelpCommand},
};

} // namespace

std::span<const CliCommand> CliCommands() {
    return kCommands;
}
