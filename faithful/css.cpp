#include "faithful/css.h"

#include <algorithm>
#include <optional>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"

namespace smith::faithful {
namespace {

// The text with its comments blanked out; strings are kept as they are.
std::string without_comments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            out += c;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The position of the first stop character at nesting depth 0 (outside
// strings, parentheses, brackets and braces), or the text's size.
std::size_t find_outside(std::string_view text, std::string_view stops, std::size_t from = 0) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (depth == 0 && stops.find(c) != std::string_view::npos) {
            return i;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads a name at the front of s (an escaped character counts as itself).
std::string take_name(std::string_view& s) {
    std::string name;
    while (!s.empty()) {
        if (s.front() == '\\' && s.size() > 1) {
            name += s[1];
            s.remove_prefix(2);
        } else if (is_name_char(s.front())) {
            name += s.front();
            s.remove_prefix(1);
        } else {
            break;
        }
    }
    return name;
}

std::optional<std::string> take_attribute_value(std::string_view& s) {
    s = trim(s);
    if (!s.empty() && (s.front() == '"' || s.front() == '\'')) {
        const char quote = s.front();
        const std::size_t end = s.find(quote, 1);
        if (end == std::string_view::npos) return std::nullopt;
        std::string value(s.substr(1, end - 1));
        s.remove_prefix(end + 1);
        return value;
    }
    std::string value = take_name(s);
    if (value.empty()) return std::nullopt;
    return value;
}

// "[name]", "[name=value]", "[name~=value]", ... with s just past the '['.
std::optional<css_attribute_test> take_attribute_test(std::string_view& s) {
    css_attribute_test test;
    s = trim(s);
    test.name = take_name(s);
    if (test.name.empty()) return std::nullopt;
    s = trim(s);
    if (s.empty()) return std::nullopt;
    if (s.front() != ']') {
        if (std::string_view("~|^$*").find(s.front()) != std::string_view::npos && s.size() > 1 &&
            s[1] == '=') {
            test.match = s.front();
            s.remove_prefix(2);
        } else if (s.front() == '=') {
            test.match = '=';
            s.remove_prefix(1);
        } else {
            return std::nullopt;
        }
        const std::optional<std::string> value = take_attribute_value(s);
        if (!value) return std::nullopt;
        test.value = *value;
        s = trim(s);
        if (s.empty() || s.front() != ']') return std::nullopt;
    }
    s.remove_prefix(1);
    return test;
}

// One compound at the front of s; null when it is not one we read.
std::optional<css_compound> take_compound(std::string_view& s, unsigned& specificity) {
    css_compound compound;
    bool any = false;
    if (!s.empty() && s.front() == '*') {
        s.remove_prefix(1);
        any = true;
    } else if (!s.empty() && is_name_char(s.front())) {
        compound.type = take_name(s);
        specificity += 1;
        any = true;
    }
    while (!s.empty()) {
        const char c = s.front();
        if (c == '#' || c == '.') {
            s.remove_prefix(1);
            std::string name = take_name(s);
            if (name.empty()) return std::nullopt;
            if (c == '#') {
                compound.ids.push_back(std::move(name));
                specificity += 65536;
            } else {
                compound.classes.push_back(std::move(name));
                specificity += 256;
            }
        } else if (c == '[') {
            s.remove_prefix(1);
            std::optional<css_attribute_test> test = take_attribute_test(s);
            if (!test) return std::nullopt;
            compound.attributes.push_back(std::move(*test));
            specificity += 256;
        } else {
            break;
        }
        any = true;
    }
    if (!any) return std::nullopt;
    return compound;
}

std::optional<css_selector> parse_selector(std::string_view s) {
    css_selector selector;
    s = trim(s);
    if (s.empty()) return std::nullopt;
    while (true) {
        std::optional<css_compound> compound = take_compound(s, selector.specificity);
        if (!compound) return std::nullopt;
        selector.compounds.push_back(std::move(*compound));
        const std::size_t before = s.size();
        s = trim(s);
        if (s.empty()) return selector;
        char combinator = ' ';
        if (s.front() == '>') {
            combinator = '>';
            s = trim(s.substr(1));
        } else if (s.size() == before) {
            return std::nullopt;  // ':', '+', '~' or anything else we do not read
        }
        selector.combinators.push_back(combinator);
    }
}

// Skips an at-rule at the front of s: up to its ';' or through its block.
void skip_at_rule(std::string_view& s) {
    const std::size_t end = find_outside(s, ";{");
    if (end >= s.size()) {
        s = {};
    } else if (s[end] == ';') {
        s.remove_prefix(end + 1);
    } else {
        const std::size_t close = find_outside(s, "}", end + 1);
        s.remove_prefix(std::min(close + 1, s.size()));
    }
}

}  // namespace

void read_declarations(std::string_view text, std::string& storage,
                       const declaration_reader& take) {
    std::string_view s = text;
    if (text.find("/*") != std::string_view::npos) {
        storage = without_comments(text);
        s = storage;
    }
    std::string lower_name;
    while (!s.empty()) {
        const std::size_t end = find_outside(s, ";");
        const std::string_view entry = s.substr(0, end);
        s.remove_prefix(std::min(end + 1, s.size()));
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = trim(entry.substr(0, colon));
        if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            lower_name = to_lower(name);
            name = lower_name;
        }
        std::string_view value = trim(entry.substr(colon + 1));
        bool important = false;
        const std::size_t bang = value.rfind('!');
        if (bang != std::string_view::npos &&
            to_lower(trim(value.substr(bang + 1))) == "important") {
            important = true;
            value = trim(value.substr(0, bang));
        }
        if (!name.empty()) take(name, value, important);
    }
}

std::vector<css_declaration> parse_declarations(std::string_view text) {
    std::vector<css_declaration> out;
    std::string storage;
    read_declarations(text, storage,
                      [&out](std::string_view name, std::string_view value, bool important) {
                          out.push_back({std::string(name), std::string(value), important});
                      });
    return out;
}

void parse_style_sheet(std::string_view text, std::vector<css_rule>& rules) {
    const std::string clean = without_comments(text);
    std::string_view s = clean;
    while (true) {
        s = trim(s);
        // Markup-style comment delimiters are allowed around a sheet.
        if (s.substr(0, 4) == "<!--") s.remove_prefix(4);
        if (s.substr(0, 3) == "-->") s.remove_prefix(3);
        s = trim(s);
        if (s.empty()) return;
        if (s.front() == '@') {
            skip_at_rule(s);
            continue;
        }
        const std::size_t open = find_outside(s, "{");
        if (open >= s.size()) return;
        const std::size_t close = find_outside(s, "}", open + 1);
        const std::string_view prelude = s.substr(0, open);
        const std::string_view body = s.substr(open + 1, close - open - 1);
        s.remove_prefix(std::min(close + 1, s.size()));

        std::vector<css_selector> selectors;
        bool readable = true;
        for (std::size_t from = 0; from <= prelude.size() && readable;) {
            const std::size_t comma = find_outside(prelude, ",", from);
            std::optional<css_selector> selector =
                parse_selector(prelude.substr(from, comma - from));
            if (selector)
                selectors.push_back(std::move(*selector));
            else
                readable = false;
            from = comma + 1;
        }
        if (!readable) continue;
        const std::vector<css_declaration> declarations = parse_declarations(body);
        for (css_selector& selector : selectors)
            rules.push_back(css_rule{std::move(selector), declarations});
    }
}

}  // namespace smith::faithful
