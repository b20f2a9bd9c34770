// A text element with its tspan, a, tref and textPath children read into
// the text stage's tree (text/text_layout.h): each element's computed style
// made text properties in user units, its position lists resolved, and its
// style kept by the tag its outlines come back with.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "faithful/style.h"
#include "faithful/xml_tree.h"
#include "text/text_layout.h"

namespace smith::faithful {

struct text_tree {
    text::text_node root;
    /// The computed style of each element, by its node's tag.
    std::vector<computed_style> styles;
};

/// Finds the element an href names ("#id"), or null.
using element_finder = std::function<const xml_element*(std::string_view reference)>;

/// The text element e, whose computed style is style, in a viewport of
/// view_width by view_height user units (percentages count from it).
text_tree read_text_tree(const xml_element& e, const computed_style& style,
                         const style_cascade& cascade, double view_width, double view_height,
                         const element_finder& find);

}  // namespace smith::faithful
