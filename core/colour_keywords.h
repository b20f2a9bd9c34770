// The colour keywords of SVG 1.1, which both SVG readers know.
#pragma once

#include <string_view>

namespace smith {

struct colour_keyword {
    std::string_view name;
    unsigned char r, g, b;
};

/// The 147 keywords with their values, sorted in byte order.
extern const colour_keyword colour_keywords[147];

/// Binary search of the table for exactly name (case matters); null when
/// absent.
const colour_keyword* find_colour_keyword(std::string_view name);

}  // namespace smith
