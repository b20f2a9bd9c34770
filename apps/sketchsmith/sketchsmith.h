// Sketchsmith: asks for one SVG file and writes it beside itself as a
// Biliscript drawShape function, then offers to open the result.
#pragma once

#include "platform/console_ui.h"

namespace sketchsmith {

/// One whole run of the program; the exit status is always 0.
int run(platform::ConsoleUi& ui);

}  // namespace sketchsmith
