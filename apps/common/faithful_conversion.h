// One SVG file through the faithful conversion, as every SVG front end does
// it: read the document as a browser draws it, write the drawing in one of the
// three forms, and say what the player cannot show.
#pragma once

#include <string>

#include "faithful/faithful_reader.h"
#include "shape_script/shape_script_file.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// How a front end converts: the default mode, or the faithful one with its
/// options. A dialog keeps one of these and passes it with every file.
struct svg_conversion_mode {
    bool faithful = false;
    smith::faithful::faithful_options options;
    /// Faithful mode only: a file with something the player cannot show fails.
    bool strict = false;

    friend bool operator==(const svg_conversion_mode&, const svg_conversion_mode&) = default;
};

/// Reads the SVG file at path faithfully. Throws
/// smith::faithful::unreadable_document when it cannot be read.
smith::faithful::faithful_drawing read_svg_faithfully(
    const std::string& path, const smith::faithful::faithful_options& options);

/// The exact bytes of an output file of the given form for a faithful
/// drawing (for draw_function with the lines that create a shape and draw
/// on it), handed to sink in pieces.
void write_faithful_output(const drawing& picture, ShapeScriptForm form,
                           const script_byte_sink& sink);

/// Converts the SVG file at path faithfully and writes the output of form to
/// sink. The script forms are written while the drawing is made, a path at a
/// time, so it is never held whole; the compressed form is written once it
/// is. Returns what the player cannot show. Throws
/// smith::faithful::unreadable_document, possibly after some bytes went to
/// sink, and shape_script_error before the first byte.
smith::faithful::faithful_report convert_svg_faithfully(
    const std::string& path, const smith::faithful::faithful_options& options, ShapeScriptForm form,
    const script_byte_sink& sink);

/// "INPUT: not converted: 2 text, 1 filter; clipped content drawn unclipped",
/// or an empty text when the report holds nothing.
std::string not_converted_line(const std::string& input,
                               const smith::faithful::faithful_report& report);

}  // namespace smith
