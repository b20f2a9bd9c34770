// One SVG file through the reader and the shape writer, as every SVG front end
// does it: read, make every polygon counter-clockwise, render the file's bytes.
#pragma once

#include <string>

#include "shape_script/shape_script_file.h"
#include "shape_script/shape_script_writer.h"
#include "svg/path_store.h"

namespace smith {

/// Reads the SVG file at path into an empty store and arranges its polygons.
/// Throws smith::svg::exception (or std::bad_alloc) when the file cannot be read.
void read_svg(const std::string& path, smith::svg::path_store& store);

/// Sketchsmith's file: the drawShape function, then the lines that create a
/// shape and draw on it.
std::string render_function_file(const smith::svg::path_store& store);

/// The exact bytes of an output file of the given form (CRLF line ends; for
/// draw_function, those of render_function_file) handed to sink in pieces as
/// they are written, so the whole output is never held in memory.
void write_shape_output(const smith::svg::path_store& store, ShapeScriptForm form,
                        const script_byte_sink& sink);

}  // namespace smith
