// Sketchsmith's console entry point. Arguments are ignored: the file is chosen
// interactively.
#include <clocale>
#include <iostream>

#include "apps/sketchsmith/sketchsmith.h"

int main() {
    // The user's locale for console text; every number in the output is written
    // locale-free, so the decimal separator stays a full stop.
    std::setlocale(LC_ALL, "");
    platform::StdioConsoleUi ui(std::cin, std::cout);
    return sketchsmith::run(ui);
}
