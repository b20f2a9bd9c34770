// The writer of a resolved drawing (the faithful conversion's result) in the
// same three forms as the path store: the drawing script, the drawShape
// function and the compressed drawing data. The lines, the number texts, the
// colour and cap texts, the frame of the script forms and the compressed
// record's fields are those of the store's writer; what differs is the
// statement sequence, which paints as SVG does: fill and line both, the line
// cleared where a path has none.
#pragma once

#include <functional>

#include "drawing/drawing.h"
#include "shape_script/script_output.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// Writes the whole text of form to out. Throws shape_script_error, before
/// writing anything, when the compressed record cannot carry the drawing.
void write_drawing(const drawing& picture, script_output& out, ShapeScriptForm form);

/// Takes one path of a drawing.
using path_taker = std::function<void(const drawn_path&)>;
/// Hands each path of a drawing, in painting order, to the taker it is given.
using path_source = std::function<void(const path_taker&)>;

/// Writes a script form (not the compressed one, whose record counts its
/// paths first) of a drawing whose paths are made while it is written: paths
/// is called once, inside the script's frame, so the drawing is never held
/// whole. Writes the same text as write_drawing of the same paths.
void write_drawing_as_made(script_output& out, ShapeScriptForm form, double tolerance,
                           const path_source& paths);

/// How many quadratic segments the drawing's curves are written as.
std::size_t written_quadratic_count(const drawing& picture);

}  // namespace smith
