// What smith svg and smith font share for the BAS form: the options that
// place and bound the comment, and how its text is written.
#pragma once

#include <cstddef>
#include <string>

#include "bas/bas_writer.h"

namespace smith {

/// The options: --x, --y, --width, --duration, --name, --max-size.
bool is_bas_option(const std::string& arg);

/// Reads the value of a BAS option into placement or max_size (0: no limit);
/// false when text is not a value it takes. Numbers take a full stop
/// whatever the locale.
bool parse_bas_value(const std::string& option, const std::string& text,
                     bas::bas_placement& placement, std::size_t& max_size);

/// Writes text to output ("-": standard output) and says its size on standard
/// error under file (program when file is empty), then about when it is not
/// empty; a text longer than max_size is refused and nothing is written.
/// False on either failure, reported as program's.
bool emit_bas(const std::string& program, const std::string& file, const std::string& text,
              std::size_t max_size, const std::string& output, const std::string& about = {});

/// "; view box from (14, 14) to (86, 85) px of the page": where the comment's
/// view box lies on the SVG's page, so that it can be placed there.
std::string view_box_words(const bas::bas_report& report);

}  // namespace smith
