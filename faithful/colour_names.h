// The CSS colour keywords.
#pragma once

#include <agg_color_rgba.h>

#include <optional>
#include <string_view>

namespace smith::faithful {

/// The colour of a keyword given in lower case; nothing for an unknown name.
std::optional<agg::rgba8> find_colour_name(std::string_view lower_case_name);

}  // namespace smith::faithful
