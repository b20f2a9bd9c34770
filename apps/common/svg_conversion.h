// One SVG file converted as every SVG front end converts it: by the original
// converters' rules or faithfully, into a drawing form or BAS text, strict or
// not. The front ends only choose the mode and the form, and say the report.
#pragma once

#include <optional>
#include <string>

#include "bas/bas_writer.h"
#include "faithful/faithful_reader.h"
#include "shape_script/shape_script_file.h"
#include "shape_script/shape_script_writer.h"

namespace smith {

/// How a front end converts. A dialog keeps one of these and passes it with
/// every file.
struct svg_conversion_mode {
    /// Draw what the SVG shows instead of following the original rules.
    bool faithful = false;
    smith::faithful::faithful_options options;
    /// Faithful and BAS only: a file with something the output cannot show
    /// fails, and nothing is written.
    bool strict = false;
    /// BAS text placed on the player instead of a drawing form, always read
    /// faithfully; an empty name takes the file's.
    std::optional<bas::bas_placement> bas;

    friend bool operator==(const svg_conversion_mode&, const svg_conversion_mode&) = default;
};

/// What a conversion could not carry into its output, kind by kind.
struct svg_conversion_report {
    /// What the faithful reading left out (faithful and BAS).
    smith::faithful::faithful_report reading;
    /// What the BAS text shows otherwise, and where its view box lies.
    bas::bas_report writing;
    /// A strict conversion that had something to report: nothing was written.
    bool refused = false;

    /// True when there is nothing to report.
    bool empty() const;
};

/// Converts the SVG file at input and hands the output file's exact bytes to
/// sink, in pieces (form is ignored for BAS; draw_function ends with the lines
/// that create a shape and draw on it). The script forms of the faithful mode
/// are written while the drawing is made, so it is never held whole. Throws
/// smith::svg::exception or smith::faithful::unreadable_document when the
/// file cannot be read, possibly after some bytes went to sink, and
/// shape_script_error when the drawing cannot be written.
svg_conversion_report convert_svg(const std::string& input, const svg_conversion_mode& mode,
                                  ShapeScriptForm form, const script_byte_sink& sink);

/// The exact bytes of an output file of form for a drawing already made.
void write_drawing_output(const drawing& picture, ShapeScriptForm form,
                          const script_byte_sink& sink);

/// "INPUT: not converted: 1 image, 1 gradient; approximated: 1 mask; text:
/// 'SimHei' set in WenQuanYi Zen Hei": what was left out, what was
/// approximated and each substituted family, whichever there are ("INPUT:
/// approximated: 1 mask" alone), or an empty text when the report holds
/// nothing.
std::string not_converted_line(const std::string& input, const svg_conversion_report& report);

}  // namespace smith
