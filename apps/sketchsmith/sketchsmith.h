// Sketchsmith: asks for one SVG file and writes it beside itself as a
// Biliscript drawShape function, then offers to open the result.
#pragma once

#include <string>

#include "platform/console_ui.h"

namespace sketchsmith {

/// The output file for an input path: same folder and stem, ".txt" instead of
/// the extension. Both '/' and '\\' count as separators.
std::string output_path(const std::string& input);

/// One whole run of the program; the exit status is always 0.
int run(platform::ConsoleUi& ui);

}  // namespace sketchsmith
