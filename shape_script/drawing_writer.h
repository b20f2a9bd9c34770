// The writer of a resolved drawing (the faithful conversion's result) in the
// same three forms as the path store: the drawing script, the drawShape
// function and the compressed drawing data. The lines, the number texts, the
// colour and cap texts, the frame of the script forms and the compressed
// record's fields are those of the store's writer; what differs is the
// statement sequence, which paints as SVG does: fill and line both, the line
// cleared where a path has none.
#pragma once

#include "drawing/drawing.h"
#include "shape_script/script_output.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// Writes the whole text of form to out. Throws shape_script_error, before
/// writing anything, when the compressed record cannot carry the drawing.
void write_drawing(const drawing& picture, script_output& out, ShapeScriptForm form);

/// How many quadratic segments the drawing's curves are written as.
std::size_t written_quadratic_count(const drawing& picture);

}  // namespace smith
