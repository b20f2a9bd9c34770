// The CSS colour keywords: the SVG 1.1 set, rebeccapurple and transparent.
#include "faithful/colour_names.h"

#include "core/colour_keywords.h"

namespace smith::faithful {

std::optional<agg::rgba8> find_colour_name(std::string_view lower_case_name) {
    if (lower_case_name == "transparent") return agg::rgba8(0, 0, 0, 0);
    if (lower_case_name == "rebeccapurple") return agg::rgba8(102, 51, 153, 255);
    const colour_keyword* c = find_colour_keyword(lower_case_name);
    if (!c) return std::nullopt;
    return agg::rgba8(c->r, c->g, c->b, 255);
}

}  // namespace smith::faithful
