// Sketchsmith's console entry point. The file is chosen interactively; the one
// argument it knows is --faithful, which converts the drawing as a browser
// draws it. Other arguments are ignored.
#include <clocale>
#include <cstring>
#include <iostream>

#include "apps/sketchsmith/sketchsmith.h"

int main(int argc, char** argv) {
    // The user's locale for console text; every number in the output is written
    // locale-free, so the decimal separator stays a full stop.
    std::setlocale(LC_ALL, "");
    platform::StdioConsoleUi ui(std::cin, std::cout);
    bool faithful = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--faithful") == 0) faithful = true;
    return sketchsmith::run(ui, faithful);
}
