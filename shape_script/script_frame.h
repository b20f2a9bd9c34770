// What stands around the drawing statements in the two script forms, the same
// for the path store and for a resolved drawing.
#pragma once

#include <functional>

#include "shape_script/script_stream.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// Writes the three set-up lines and then statements (script), or the
/// drawShape function with statements as its body, every line indented by a
/// tab (draw_function). form must be one of those two.
void write_script_frame(script_output& out, ShapeScriptForm form,
                        const std::function<void(ScriptStream&)>& statements);

/// What follows the frame in a file: for draw_function, the lines that create
/// a shape and call drawShape on it; nothing for the other forms.
void write_script_trailer(script_output& out, ShapeScriptForm form);

}  // namespace smith
