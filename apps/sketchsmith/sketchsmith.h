// Sketchsmith: asks for one SVG file and writes it beside itself as a
// Biliscript drawShape function, then offers to open the result.
#pragma once

#include "platform/console_ui.h"

namespace sketchsmith {

/// One whole run of the program; the exit status is always 0. With faithful,
/// the drawing is converted as a browser draws it.
int run(platform::ConsoleUi& ui, bool faithful = false);

}  // namespace sketchsmith
