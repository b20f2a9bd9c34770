// smith: the converters of the desktop tools as one headless command line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "apps/common/command_line.h"
#include "apps/smith/commands.h"

namespace {

struct Command {
    std::string_view name;
    std::string_view summary;  ///< one line of the help
    int (*run)(int argc, char** argv);
};

// Each command is one row; the help lists them in this order.
constexpr Command kCommands[] = {
    {"svg", "SVG drawings to the scripts Shapesmith and Sketchsmith write", smith::svg_command},
    {"font", "a font's characters to the fontData Glyphsmith writes", smith::font_command},
    {"preview", "a PNG of what the player draws from any file the smiths write",
     smith::preview_command},
};

constexpr std::string_view kSynopsis =
    "usage: smith COMMAND [OPTION]... [ARGUMENT]...\n"
    "       smith --help | --version\n";

// What the help shows after the synopsis: the commands and the options of
// smith itself.
std::string help_details() {
    std::string help = "\nConverts SVG drawings and fonts into Biliscript.\n\nCommands:\n";
    std::size_t width = 0;
    for (const Command& command : kCommands) width = std::max(width, command.name.size());
    for (const Command& command : kCommands) {
        help += "  " + std::string(command.name);
        help += std::string(width + 3 - command.name.size(), ' ');
        help += std::string(command.summary) + "\n";
    }
    help +=
        "\n"
        "  -h, --help  show this help\n"
        "  --version   show the version\n"
        "\n"
        "'smith COMMAND --help' lists a command's options.\n"
        "Exit status: 0 success, 1 a conversion failed, 2 a usage error.\n";
    return help;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return smith::usage_error("smith", "no command given", kSynopsis);
    const std::string_view first = argv[1];
    for (const Command& command : kCommands)
        if (first == command.name) return command.run(argc - 2, argv + 2);
    if (smith::is_help_option(first)) return smith::print_help(kSynopsis, help_details());
    if (first == "--version") {
        std::puts("smith " SMITH_VERSION);
        return 0;
    }
    const std::string what = first.starts_with('-') ? "option" : "command";
    return smith::usage_error("smith", "unknown " + what + " '" + std::string(first) + "'",
                              kSynopsis);
}
