/*
 * Turns a text element and its descendants into the tree the text stage lays out, with a list of
 * computed styles beside it. read_text_tree makes a short-lived tree_reader, whose node method
 * calls itself for each child it keeps, computing the child's style from the parent's on the way
 * down. A node's tag is the index of its style in that list, so one style is pushed per node,
 * before its children. Percentages count from the viewport size the reader holds, and em lengths
 * from the font size of the element that carries them.
 */
#include "faithful/text_elements.h"

#include <cmath>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"
#include "faithful/geometry.h"

namespace smith::faithful {
namespace {

// The namespace test comes first, so an a element of another vocabulary is not taken for a link.
// Children that fail this test are left out of the tree together with their own text.
bool is_text_child(const xml_element& e) {
    return !e.foreign &&
           (e.name == "tspan" || e.name == "a" || e.name == "tref" || e.name == "textPath");
}

// Every character of e and its descendants, in document order.
void all_characters(const xml_element& e, std::string& out) {
    // text_breaks[i] is the offset in e.text where child i stands. With text "abcd" and breaks 1
    // and 3 the output is "a", child 0, "bc", child 1, "d".
    std::size_t at = 0;
    // One turn more than there are children, to append the text after the last child.
    for (std::size_t i = 0; i <= e.children.size(); ++i) {
        const std::size_t end = i < e.text_breaks.size() ? e.text_breaks[i] : e.text.size();
        if (end > at) out.append(e.text, at, end - at);
        at = std::max(at, end);
        if (i < e.children.size()) all_characters(*e.children[i], out);
    }
}

// Holds the cascade and the finder by reference, so both must outlive the reader; it is used only
// as a temporary within read_text_tree.
class tree_reader {
public:
    tree_reader(const style_cascade& cascade, double width, double height,
                const element_finder& find)
        : cascade_(cascade), width_(width), height_(height), find_(find) {}

    text_tree read(const xml_element& e, const computed_style& style) {
        text_tree tree;
        tree.root = node(e, style, tree.styles);
        return tree;
    }

private:
    text::text_node node(const xml_element& e, const computed_style& style,
                         std::vector<computed_style>& styles) {
        text::text_node n;
        n.style = text_style_of(style);
        // Taken before the push, so it is the index of the entry the next line adds; the root's
        // tag is 0.
        n.tag = styles.size();
        styles.push_back(style);
        // Only these place their characters: an a or a textPath has no
        // positions of its own (a browser ignores them there).
        if (e.name == "text" || e.name == "tspan" || e.name == "tref") {
            n.x = lengths(e, "x", width_, style);
            n.y = lengths(e, "y", height_, style);
            n.dx = lengths(e, "dx", width_, style);
            n.dy = lengths(e, "dy", height_, style);
            if (const std::string_view* v = e.attribute("rotate")) n.rotate = take_number_list(*v);
        }
        // Must follow the assignment of n.style, because it writes into that style.
        read_text_length(e, style, n.style);
        if (e.name == "tref") {
            const std::string_view* href = e.attribute("xlink:href");
            if (!href) href = e.attribute("href");
            // The target's text is flattened into one string: its descendants get no nodes or
            // styles of their own here. An href that finds nothing leaves the node without
            // characters.
            if (const xml_element* target = href ? find_(*href) : nullptr)
                all_characters(*target, n.characters);
            return n;
        }
        if (e.name == "textPath") read_text_path(e, style, n);
        n.characters = e.text;
        for (std::size_t i = 0; i < e.children.size(); ++i) {
            const xml_element& child = *e.children[i];
            if (!is_text_child(child)) continue;
            // A local copy rather than an entry of styles: the recursion pushes to that vector,
            // which may move its entries while this style is still being read.
            const computed_style child_style = cascade_.compute(child, style);
            if (child_style.display_none) continue;
            // i counts all children of e, as text_breaks does, while n.breaks and n.children grow
            // together and hold only the kept ones.
            n.breaks.push_back(i < e.text_breaks.size() ? e.text_breaks[i] : e.text.size());
            n.children.push_back(node(child, child_style, styles));
        }
        return n;
    }

    // The path a textPath follows (its path attribute, else the path element
    // its href names, with that element's transform) and where on it the
    // text starts.
    void read_text_path(const xml_element& e, const computed_style& style, text::text_node& n) {
        // Set even when no path can be read below; the node then has an empty path.
        n.on_path = true;
        const arc_precision precision{1, 0.01};
        // A path attribute wins over any href, and no transform is applied to it.
        if (const std::string_view* d = e.attribute("path")) {
            append_path_data(n.path, *d, precision);
        } else {
            const std::string_view* href = e.attribute("href");
            if (!href) href = e.attribute("xlink:href");
            const xml_element* target = href ? find_(*href) : nullptr;
            const std::string_view* data =
                target && target->name == "path" ? target->attribute("d") : nullptr;
            if (data) {
                append_path_data(n.path, *data, precision);
                // The transform belongs to the target element, so it is applied to the outline
                // here; a malformed list leaves the path as it was read.
                if (const std::string_view* t = target->attribute("transform"))
                    if (const auto m = parse_transform_list(*t)) n.path.transform(*m);
            }
        }
        if (const std::string_view* v = e.attribute("startOffset")) {
            if (const std::optional<length> l = parse_length(*v)) {
                // A percentage stays a share of the path, "25%" becoming 0.25, instead of being
                // resolved against the viewport like other lengths.
                n.start_is_share = l->unit == length_unit::percent;
                n.start_offset =
                    n.start_is_share ? l->value / 100 : user_units(*l, width_, style.font_size);
            }
        }
        if (const std::string_view* v = e.attribute("side")) n.path_reversed = trim(*v) == "right";
        if (const std::string_view* v = e.attribute("method"))
            n.bend_glyphs = trim(*v) == "stretch";
    }

    void read_text_length(const xml_element& e, const computed_style& style,
                          text::text_style& t) const {
        if (const std::string_view* v = e.attribute("textLength")) {
            const std::optional<length> l = parse_length(*v);
            // Zero is accepted; a negative or unreadable length leaves the style's text_length
            // untouched.
            if (l && l->value >= 0) t.text_length = user_units(*l, width_, style.font_size);
        }
        if (const std::string_view* v = e.attribute("lengthAdjust"))
            t.adjust_glyphs = trim(*v) == "spacingAndGlyphs";
    }

    text::text_style text_style_of(const computed_style& s) const {
        text::text_style t;
        t.font = s.font;
        t.font_size = s.font_size;
        t.anchor = s.text_anchor;
        t.letter_spacing = user_units(s.letter_spacing, width_, s.font_size);
        t.word_spacing = user_units(s.word_spacing, width_, s.font_size);
        t.preserve_space = s.preserve_space;
        t.decorations = s.text_decoration;
        // The reference is the font size, not the viewport: 50% at a font size of 20 gives 10.
        t.baseline_shift = user_units(s.baseline_shift, s.font_size, s.font_size);
        t.dominant = s.dominant_baseline;
        t.alignment = s.alignment_baseline;
        t.bidi = s.unicode_bidi;
        t.right_to_left = s.right_to_left;
        t.vertical = s.vertical;
        t.glyph_orientation = s.glyph_orientation;
        t.kerning = s.kerning;
        // The settings after the variant's, so that they win.
        t.features = s.font_variant;
        t.features.insert(t.features.end(), s.font_features.begin(), s.font_features.end());
        return t;
    }

    // A list of lengths, percentages of reference; nothing from the first
    // entry that is not a length.
    std::vector<double> lengths(const xml_element& e, const char* name, double reference,
                                const computed_style& style) const {
        std::vector<double> out;
        const std::string_view* v = e.attribute(name);
        if (!v) return out;
        std::string_view list = *v;
        while (true) {
            skip_comma_spaces(list);
            if (list.empty()) break;
            std::size_t end = 0;
            while (end < list.size() && list[end] != ',' && list[end] != ' ' && list[end] != '\t' &&
                   list[end] != '\n' && list[end] != '\r')
                ++end;
            // The entry is cut out first because parse_length accepts only a whole text. With a
            // reference of 200, "10,20% bad 5" gives 10 and 40 and stops at "bad".
            const std::optional<length> l = parse_length(list.substr(0, end));
            if (!l) break;
            out.push_back(user_units(*l, reference, style.font_size));
            list.remove_prefix(end);
        }
        return out;
    }

    const style_cascade& cascade_;
    double width_, height_;
    const element_finder& find_;
};

}  // namespace

text_tree read_text_tree(const xml_element& e, const computed_style& style,
                         const style_cascade& cascade, double view_width, double view_height,
                         const element_finder& find) {
    return tree_reader(cascade, view_width, view_height, find).read(e, style);
}

}  // namespace smith::faithful
