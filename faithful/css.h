// The CSS that SVG drawings use: declarations (style attributes and rule
// bodies) and style sheets whose selectors are type, class, id, universal and
// attribute tests joined by descendant and child combinators. A rule whose
// selector holds anything else (pseudo-classes, sibling combinators) is
// dropped whole, as CSS drops a rule it cannot read; at-rules are skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace smith::faithful {

struct css_declaration {
    std::string name;  ///< lower case
    std::string value;
    bool important = false;
};

/// Takes one declaration: its name in lower case (the view lasts for the
/// call only), its value, whether it is !important.
using declaration_reader =
    std::function<void(std::string_view name, std::string_view value, bool important)>;

/// Hands the declarations of a style attribute or a rule body to take, in
/// order; an entry without a name or a colon is left out. The values are
/// views into text, or into storage when text holds comments.
void read_declarations(std::string_view text, std::string& storage, const declaration_reader& take);

/// The declarations of a style attribute or a rule body, in order; an entry
/// without a name or a colon is left out.
std::vector<css_declaration> parse_declarations(std::string_view text);

struct css_attribute_test {
    std::string name;
    /// 0 presence, '=' equal, '~' one of the words, '|' equal or followed by
    /// '-', '^' starts with, '$' ends with, '*' contains.
    char match = 0;
    std::string value;
};

/// One element's tests: its type ("" for any), ids, classes and attributes.
struct css_compound {
    std::string type;
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<css_attribute_test> attributes;
};

struct css_selector {
    /// Left to right; combinators[i] joins compounds[i] and compounds[i + 1]:
    /// ' ' descendant, '>' child.
    std::vector<css_compound> compounds;
    std::vector<char> combinators;
    /// ids x 65536 + classes and attributes x 256 + types.
    unsigned specificity = 0;
};

struct css_rule {
    css_selector selector;
    /// Shared by the selectors of one selector list.
    std::vector<css_declaration> declarations;
};

/// Appends the rules of a style sheet; a selector list gives one rule per
/// selector, in order.
void parse_style_sheet(std::string_view text, std::vector<css_rule>& rules);

}  // namespace smith::faithful
