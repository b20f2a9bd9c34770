// Sketchsmith's console entry point. The file is chosen interactively unless
// the command line names it; --faithful converts the drawing as a browser
// draws it.
#include <clocale>
#include <iostream>

#include "apps/sketchsmith/sketchsmith.h"

int main(int argc, char** argv) {
    sketchsmith::run_options options;
    if (const int status = sketchsmith::read_command_line(argc - 1, argv + 1, options); status >= 0)
        return status;
    // The user's locale for console text; every number in the output is written
    // locale-free, so the decimal separator stays a full stop.
    std::setlocale(LC_ALL, "");
    platform::StdioConsoleUi ui(std::cin, std::cout);
    return sketchsmith::run(ui, options);
}
