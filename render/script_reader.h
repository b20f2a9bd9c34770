// Readers of the two script forms of a drawing: the plain script (three
// set-up lines, then the drawing calls) and the drawShape function with the
// two lines that call it. Each call is replayed on the graphics as it is read.
#pragma once

#include "render/player_graphics.h"
#include "render/script_scanner.h"

namespace smith::render {

/// Reads the plain script form from the start of in to its end.
void read_shape_script(script_scanner& in, player_graphics& graphics);

/// Reads the drawShape function form from the start of in to its end.
void read_draw_function(script_scanner& in, player_graphics& graphics);

}  // namespace smith::render
