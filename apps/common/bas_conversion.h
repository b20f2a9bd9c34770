// One SVG file as BAS text, as every front end makes it: read faithfully,
// written as `def path` objects under one parent named after the file, with
// what neither the player nor BAS can show said on one line.
#pragma once

#include <string>

#include "bas/bas_writer.h"
#include "faithful/faithful_reader.h"

namespace smith {

struct bas_conversion {
    std::string text;           ///< the BAS text
    std::string not_converted;  ///< "INPUT: not converted: 1 text, 2 gradient", or empty
    bas::bas_report writing;    ///< what the writer said, the view box on the page included
};

/// Converts the SVG file at input. An empty placement name takes the file's
/// name. Throws smith::faithful::unreadable_document when it cannot be read.
bas_conversion convert_svg_to_bas(const std::string& input,
                                  const smith::faithful::faithful_options& options,
                                  bas::bas_placement placement);

/// The same with the text handed to sink as it is written (text stays
/// empty), the drawing read a path at a time so that it is never held whole.
bas_conversion convert_svg_to_bas(const std::string& input,
                                  const smith::faithful::faithful_options& options,
                                  bas::bas_placement placement, const bas::text_sink& sink);

/// The not-converted line of a faithful reading and of its BAS text: the
/// reading's counts, then "N gradient" (paints written as their mean colour)
/// and "N even-odd fill" (filled non-zero), then the reading's notes.
std::string bas_not_converted_line(const std::string& input,
                                   const smith::faithful::faithful_report& reading,
                                   const bas::bas_report& writing);

}  // namespace smith
