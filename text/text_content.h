// A text element's addressable characters: its content and its children's
// in document order after white space is collapsed, each with the element
// it belongs to and its position attributes.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "text/text_layout.h"

namespace smith::text {

/// One element of the text, in document order (parents before children).
struct content_element {
    const text_node* node = nullptr;
    std::size_t parent = 0;          ///< index of the parent; the root is its own
    std::size_t begin = 0, end = 0;  ///< its characters, descendants' included
};

/// One addressable character.
struct addressed_char {
    char32_t c = 0;
    std::size_t element = 0;  ///< the innermost element holding it
    std::optional<double> x, y, rotate;
    double dx = 0, dy = 0;
};

struct text_content {
    std::vector<content_element> elements;
    std::vector<addressed_char> chars;
    std::size_t left_out = 0;  ///< characters beyond max_text_characters
};

/// The characters of root and its children: newlines removed (kept as
/// spaces under xml:space="preserve"), tabs made spaces, runs of spaces
/// collapsed and the text's first and last spaces dropped; then the x, y,
/// dx, dy and rotate lists of each element given to its characters, an
/// inner element's over an outer one's.
text_content collect_content(const text_node& root);

}  // namespace smith::text
