// Sketchsmith: asks for one SVG file (or takes the one named on its command
// line) and writes it beside itself as a Biliscript drawShape function, then
// offers to open the result.
#pragma once

#include <string>

#include "apps/common/svg_conversion.h"
#include "platform/console_ui.h"

namespace sketchsmith {

/// What the command line asks for.
struct run_options {
    smith::svg_conversion_mode mode;  ///< --faithful: as a browser draws it
    std::string input;                ///< the file to convert; empty: ask for one
};

/// Reads the arguments after the program's name into options. Returns -1 when
/// the run may go on, else the exit status: 0 once --help has printed the
/// usage, 2 after a usage error on standard error.
int read_command_line(int argc, char** argv, run_options& options);

/// One whole run of the program; the exit status is always 0.
int run(platform::ConsoleUi& ui, const run_options& options = {});

}  // namespace sketchsmith
