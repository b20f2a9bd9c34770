/*
 * Works out the style of one SVG element from its presentation attributes, the style sheets of the
 * document and its style attribute. The style_cascade constructor walks the tree once and gathers
 * the rules; compute then copies the inherited properties of the parent, queues every recognised
 * declaration, sorts the queue and applies it from weakest to strongest, so a later write wins.
 * The parent's style has to be computed first, as relative and inherited values are read from it.
 * The value parsers write their result only on success, and that lets a bad value leave a weaker
 * declaration standing.
 */
#include "faithful/style.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"
#include "text/text_values.h"

namespace smith::faithful {
namespace {

// Walks depth first, so rules are gathered in document order; compute later relies on that order
// to settle ties of equal specificity. A foreign element ends the walk for its whole subtree, so
// style elements inside it are not read.
void collect_sheets(const xml_element& e, std::vector<css_rule>& rules) {
    if (e.foreign) return;
    if (e.name == "style") {
        // A missing or blank type counts as CSS, and text/css is accepted in any letter case. Any
        // other type drops the sheet.
        const std::string_view* type = e.attribute("type");
        if (!type || trim(*type).empty() || to_lower(trim(*type)) == "text/css")
            parse_style_sheet(e.text, rules);
        return;
    }
    for (const auto& child : e.children) collect_sheets(*child, rules);
}

// Looks for a whole word in a list separated by spaces, case-sensitively: "a" is found in "b a"
// but not in "ab". An empty word is never found, since only non-empty pieces are compared.
bool has_word(std::string_view list, std::string_view word) {
    while (true) {
        skip_spaces(list);
        if (list.empty()) return false;
        // The characters that end a word here must also be ones that skip_spaces removes.
        // Otherwise end would stay 0 and the loop would not advance.
        std::size_t end = 0;
        while (end < list.size() && list[end] != ' ' && list[end] != '\t' && list[end] != '\n' &&
               list[end] != '\r')
            ++end;
        if (list.substr(0, end) == word) return true;
        list.remove_prefix(end);
    }
}

bool attribute_matches(const xml_element& e, const css_attribute_test& test) {
    const std::string_view* value = e.attribute(test.name);
    if (!value) return false;
    const std::string_view v = *value, want = test.value;
    // match holds the character before the equals sign of the selector, '=' for a plain
    // comparison, or 0 when only the presence of the attribute is asked for. All comparisons are
    // case-sensitive.
    switch (test.match) {
        case 0:
            return true;
        case '=':
            return v == want;
        case '~':
            return has_word(v, want);
        case '|':
            // The value itself or the value followed by a hyphen: "en" accepts "en" and "en-GB"
            // but not "english". The size check comes first, so that v[want.size()] stays in
            // range.
            return v == want || (v.size() > want.size() && v.substr(0, want.size()) == want &&
                                 v[want.size()] == '-');
        case '^':
            // An empty string is a prefix of every value, so without the check for empty this test
            // would match any element that has the attribute. The two cases below guard against
            // the same thing.
            return !want.empty() && v.substr(0, want.size()) == want;
        case '$':
            return !want.empty() && v.size() >= want.size() &&
                   v.substr(v.size() - want.size()) == want;
        case '*':
            return !want.empty() && v.find(want) != std::string_view::npos;
        default:
            return false;
    }
}

// Tests one element against one compound, the part of a selector between combinators; every
// condition in it must hold. A compound with no conditions accepts any element that is not
// foreign.
bool compound_matches(const xml_element& e, const css_compound& c) {
    if (e.foreign) return false;
    if (!c.type.empty() && c.type != e.name) return false;
    // The attribute is looked up only if the compound names an id. Each wanted id must equal the
    // single id of the element, so a compound with two different ids matches nothing.
    const std::string_view* id = c.ids.empty() ? nullptr : e.attribute("id");
    for (const std::string& want : c.ids)
        if (!id || *id != want) return false;
    const std::string_view* classes = c.classes.empty() ? nullptr : e.attribute("class");
    // Classes may stand in any order and among others: a compound asking for a and b accepts
    // class="b c a".
    for (const std::string& want : c.classes)
        if (!classes || !has_word(*classes, want)) return false;
    for (const css_attribute_test& test : c.attributes)
        if (!attribute_matches(e, test)) return false;
    return true;
}

// Whether the selector matches e. matched[a] holds, for the compound being
// looked at, whether it matches the a-th element up from e with the
// compounds left of it; one pass per compound keeps every selector linear
// in depth times length, whatever its combinators.
bool selector_matches(const xml_element& e, const css_selector& s) {
    // The selector must have at least one compound, or n - 1 below would wrap round. combinators[i
    // - 1] stands between compounds i - 1 and i, so there must be n - 1 of them.
    const std::size_t n = s.compounds.size();
    // The rightmost compound has to match e itself. Testing it first turns most candidates away
    // before the two vectors and the ancestor line are built.
    if (!compound_matches(e, s.compounds[n - 1])) return false;
    if (n == 1) return true;
    std::vector<const xml_element*> line;  // e, its parent, ...
    for (const xml_element* a = &e; a; a = a->parent) line.push_back(a);
    // For "svg g > path" on a path inside g inside svg, line is path, g, svg. The first compound
    // gives matched = 0 0 1, the pass for g gives 0 1 0, and the pass for path gives 1 0 0, so
    // matched[0] is true.
    std::vector<char> matched(line.size()), next(line.size());
    for (std::size_t a = 0; a < line.size(); ++a)
        matched[a] = compound_matches(*line[a], s.compounds[0]);
    for (std::size_t i = 1; i < n; ++i) {
        const char combinator = s.combinators[i - 1];
        // above[a]: some element strictly above line[a] matched so far.
        bool above = false;
        // Runs from the root down to e, so that above has seen exactly the ancestors of line[a]
        // when it is read.
        for (std::size_t a = line.size(); a-- > 0;) {
            // A '>' looks only at the direct parent, which the root lacks, hence the bounds check.
            // Any other combinator is handled as descendant and accepts a match at any height
            // above.
            const bool left = combinator == '>' ? (a + 1 < line.size() && matched[a + 1]) : above;
            next[a] = left && compound_matches(*line[a], s.compounds[i]);
            // Has to follow the use of above, or an element would count as its own ancestor and "g
            // g" would match a single g.
            above = above || matched[a];
        }
        // Every entry of next is written in each pass, so the old values swapped into it do no
        // harm.
        matched.swap(next);
    }
    return matched[0];
}

// Keys for the switches below; their numeric order carries no meaning. A new property needs an
// entry here, one in kNames and a case in apply or apply_text, and also a copy in compute if it
// inherits.
enum property {
    p_fill,
    p_fill_opacity,
    p_fill_rule,
    p_stroke,
    p_stroke_width,
    p_stroke_opacity,
    p_stroke_linecap,
    p_stroke_linejoin,
    p_stroke_miterlimit,
    p_stroke_dasharray,
    p_stroke_dashoffset,
    p_color,
    p_visibility,
    p_marker_start,
    p_marker_mid,
    p_marker_end,
    p_marker,
    p_opacity,
    p_display,
    p_stop_color,
    p_stop_opacity,
    p_clip_path,
    p_clip_rule,
    p_mask,
    p_overflow,
    p_clip,
    p_paint_order,
    p_transform_origin,
    p_filter,
    p_transform,
    // Text.
    p_font,
    p_font_family,
    p_font_size,
    p_font_stretch,
    p_font_style,
    p_font_weight,
    p_text_anchor,
    p_letter_spacing,
    p_word_spacing,
    p_text_decoration,
    p_baseline_shift,
    p_dominant_baseline,
    p_alignment_baseline,
    p_unicode_bidi,
    p_direction,
    p_writing_mode,
    p_text_orientation,
    p_glyph_orientation_vertical,
    p_font_kerning,
    p_kerning,
    p_white_space,
    p_font_variant,
    p_font_feature_settings,
    p_font_variation_settings,
    p_unknown
};

// Finds the key by binary search. The comparison is exact, so a name in another letter case comes
// back as p_unknown, which the callers drop.
property property_of(std::string_view name) {
    // Must stay sorted by byte order, or lower_bound misses entries. A hyphen sorts before
    // letters, which is why "fill-rule" comes before "filter". Several names may share a key, as
    // the font-variant group does.
    static constexpr std::pair<std::string_view, property> kNames[] = {
        {"alignment-baseline", p_alignment_baseline},
        {"baseline-shift", p_baseline_shift},
        {"clip", p_clip},
        {"clip-path", p_clip_path},
        {"clip-rule", p_clip_rule},
        {"color", p_color},
        {"direction", p_direction},
        {"display", p_display},
        {"dominant-baseline", p_dominant_baseline},
        {"fill", p_fill},
        {"fill-opacity", p_fill_opacity},
        {"fill-rule", p_fill_rule},
        {"filter", p_filter},
        {"font", p_font},
        {"font-family", p_font_family},
        {"font-feature-settings", p_font_feature_settings},
        {"font-kerning", p_font_kerning},
        {"font-size", p_font_size},
        {"font-stretch", p_font_stretch},
        {"font-style", p_font_style},
        {"font-variant", p_font_variant},
        {"font-variant-caps", p_font_variant},
        {"font-variant-ligatures", p_font_variant},
        {"font-variant-numeric", p_font_variant},
        {"font-variation-settings", p_font_variation_settings},
        {"font-weight", p_font_weight},
        {"glyph-orientation-vertical", p_glyph_orientation_vertical},
        {"kerning", p_kerning},
        {"letter-spacing", p_letter_spacing},
        {"marker", p_marker},
        {"marker-end", p_marker_end},
        {"marker-mid", p_marker_mid},
        {"marker-start", p_marker_start},
        {"mask", p_mask},
        {"opacity", p_opacity},
        {"overflow", p_overflow},
        {"paint-order", p_paint_order},
        {"stop-color", p_stop_color},
        {"stop-opacity", p_stop_opacity},
        {"stroke", p_stroke},
        {"stroke-dasharray", p_stroke_dasharray},
        {"stroke-dashoffset", p_stroke_dashoffset},
        {"stroke-linecap", p_stroke_linecap},
        {"stroke-linejoin", p_stroke_linejoin},
        {"stroke-miterlimit", p_stroke_miterlimit},
        {"stroke-opacity", p_stroke_opacity},
        {"stroke-width", p_stroke_width},
        {"text-anchor", p_text_anchor},
        {"text-decoration", p_text_decoration},
        {"text-orientation", p_text_orientation},
        {"transform", p_transform},
        {"transform-origin", p_transform_origin},
        {"unicode-bidi", p_unicode_bidi},
        {"visibility", p_visibility},
        {"white-space", p_white_space},
        {"word-spacing", p_word_spacing},
        {"writing-mode", p_writing_mode},
    };
    const auto* it = std::lower_bound(std::begin(kNames), std::end(kNames), name,
                                      [](const std::pair<std::string_view, property>& e,
                                         std::string_view n) { return e.first < n; });
    // lower_bound gives the first name not less than the one sought, so equality still has to be
    // checked, after the test for the end.
    return it != std::end(kNames) && it->first == name ? it->second : p_unknown;
}

// An opacity: a number or a percentage, clamped to 0..1.
bool parse_opacity(std::string_view v, double& out) {
    v = trim(v);
    double x;
    if (!take_number(v, x)) return false;
    // take_number has moved v past the number, so what remains must be nothing or a lone percent
    // sign: "50%" gives 0.5, "1.5" is clamped to 1, and "0.5px" is refused with out unchanged.
    if (v == "%")
        x /= 100;
    else if (!v.empty())
        return false;
    out = std::clamp(x, 0.0, 1.0);
    return true;
}

// For values where a negative length is invalid; on failure out keeps what it held.
bool parse_non_negative_length(std::string_view v, length& out) {
    const std::optional<length> l = parse_length(v);
    if (!l || l->value < 0) return false;
    out = *l;
    return true;
}

// Reads lengths separated by commas or spaces. An empty result stands for a solid line, which is
// what none gives. Lengths keep their units here and are not resolved.
bool parse_dash_array(std::string_view v, std::vector<length>& out) {
    v = trim(v);
    if (to_lower(v) == "none") {
        out.clear();
        return true;
    }
    // Collected aside and moved to out only at the end, so that one bad or negative entry rejects
    // the whole list and leaves the earlier dash array in place.
    std::vector<length> dashes;
    while (!v.empty()) {
        std::size_t end = 0;
        while (end < v.size() && v[end] != ',' && v[end] != ' ' && v[end] != '\t' &&
               v[end] != '\n' && v[end] != '\r')
            ++end;
        const std::optional<length> l = parse_length(v.substr(0, end));
        if (!l || l->value < 0) return false;
        dashes.push_back(*l);
        v.remove_prefix(end);
        skip_comma_spaces(v);
    }
    out = std::move(dashes);
    return true;
}

// A reference property (clip-path, mask, the markers): none gives an empty
// id, url(#id) the id; anything else is invalid.
std::optional<std::string> referenced_id(std::string_view v) {
    v = trim(v);
    // An empty string and nullopt mean different things: the first is a valid none that clears a
    // reference, the second an invalid value that must change nothing.
    if (to_lower(v) == "none") return std::string();
    const std::optional<paint_value> p = parse_paint(v);
    // parse_paint is borrowed for its url syntax, so results that are only meaningful as paints, a
    // colour or a reference with a fallback, are turned away here.
    if (!p || p->kind != paint_value::reference || p->has_fallback) return std::nullopt;
    return p->id;
}

// normal, or some of fill, stroke and markers, each once: those named
// first, the others after them in their usual order.
std::optional<std::array<paint_layer, 3>> parse_paint_order(std::string_view v) {
    std::array<paint_layer, 3> order{paint_layer::fill, paint_layer::stroke, paint_layer::markers};
    if (to_lower(trim(v)) == "normal") return order;
    // The first named entries of order are those already read; the rest are the layers not named
    // yet, still in their usual order.
    std::size_t named = 0;
    while (!trim(v).empty()) {
        v = trim(v);
        const std::size_t end = std::min(v.find_first_of(" \t\r\n"), v.size());
        const std::string word = to_lower(v.substr(0, end));
        v.remove_prefix(end);
        const paint_layer layer = word == "fill"      ? paint_layer::fill
                                  : word == "stroke"  ? paint_layer::stroke
                                  : word == "markers" ? paint_layer::markers
                                                      : paint_layer{3};
        // paint_layer{3} lies outside the three real layers and marks an unknown word, which makes
        // the whole value invalid.
        if (layer == paint_layer{3}) return std::nullopt;
        const auto at = std::find(order.begin(), order.end(), layer);
        if (at < order.begin() + named) return std::nullopt;  // named twice
        // Moves the layer to the end of the named part and shifts the unnamed ones before it back
        // by one, keeping their order. For "markers stroke" the array goes from fill, stroke,
        // markers to markers, fill, stroke and then to markers, stroke, fill.
        std::rotate(order.begin() + named, at, at + 1);
        ++named;
    }
    // Nothing was named, so the value was blank, which is not the same as normal.
    if (named == 0) return std::nullopt;
    return order;
}

// clip: auto, or rect(top, right, bottom, left) with each edge a length or
// auto, separated by commas or (the old form) spaces; percentages are not
// allowed.
std::optional<std::array<std::optional<length>, 4>> parse_clip_rect(std::string_view v) {
    // Two levels of optional: an empty edge means auto, while an empty return value means the text
    // is invalid. The keywords are compared in lower case only, so the caller passes a lowered
    // string.
    std::array<std::optional<length>, 4> edges;
    v = trim(v);
    if (v == "auto") return edges;
    if (!v.starts_with("rect(") || !v.ends_with(")")) return std::nullopt;
    // Drops the five characters of "rect(" and the closing bracket, hence size minus 6. The two
    // tests above guarantee a length of at least 6.
    v = v.substr(5, v.size() - 6);
    for (std::optional<length>& edge : edges) {
        v = trim(v);
        const std::size_t end = std::min(v.find_first_of(", \t\r\n"), v.size());
        const std::string_view word = v.substr(0, end);
        if (word != "auto") {
            edge = parse_length(word);
            if (!edge || edge->unit == length_unit::percent) return std::nullopt;
        }
        // Trimming comes before the comma test so that "1 , 2" is read like "1,2" and "1 2".
        v = trim(v.substr(end));
        if (!v.empty() && v.front() == ',') v.remove_prefix(1);
    }
    // Anything left after the fourth edge makes the value invalid.
    if (!trim(v).empty()) return std::nullopt;
    return edges;
}

// One or two of lengths, percentages and the keywords left, center, right,
// top and bottom (a third, depth, is left alone); a single value leaves the
// other at its centre.
void parse_transform_origin(std::string_view v, length& x, length& y) {
    std::vector<std::string> words;
    for (v = trim(v); !v.empty(); v = trim(v)) {
        const std::size_t end = std::min(v.find_first_of(" \t\r\n"), v.size());
        words.push_back(to_lower(v.substr(0, end)));
        v.remove_prefix(end);
    }
    // This and the return further down leave x and y as they were. Three words are accepted, but
    // the third is never looked at.
    if (words.empty() || words.size() > 3) return;
    const auto percent = [](double p) { return length{p, length_unit::percent}; };
    const auto value = [&](const std::string& w, bool& vertical,
                           bool& horizontal) -> std::optional<length> {
        // The flags record which axis a keyword belongs to. center and plain lengths set neither,
        // as they fit both axes.
        vertical = w == "top" || w == "bottom";
        horizontal = w == "left" || w == "right";
        if (w == "left" || w == "top") return percent(0);
        if (w == "center") return percent(50);
        if (w == "right" || w == "bottom") return percent(100);
        return parse_length(w);
    };
    bool v0 = false, h0 = false, v1 = false, h1 = false;
    const std::optional<length> a = value(words[0], v0, h0);
    const std::optional<length> b =
        words.size() > 1 ? value(words[1], v1, h1) : std::optional<length>(percent(50));
    // Two keywords of the same axis, such as "left right", contradict each other and void the
    // value.
    if (!a || !b || (v0 && v1) || (h0 && h1)) return;
    // A vertical keyword first, or a horizontal one second, swaps them.
    const bool swapped = v0 || h1;
    // "top" alone gives a = 0% and b = 50% with v0 set, so they swap to x = 50%, y = 0%. "10px
    // left" sets h1 and becomes x = 0%, y = 10px.
    x = swapped ? *b : *a;
    y = swapped ? *a : *b;
}

// The condition tests whether there is a result, not whether the id is empty, so none does
// overwrite an inherited or weaker reference with the empty id.
void set_reference(std::string& property, std::string_view value) {
    if (std::optional<std::string> id = referenced_id(value)) property = std::move(*id);
}

// A font size: a length (em and percentages of the parent's size) or a
// keyword; nothing for a negative or unreadable one.
std::optional<double> font_size_of(std::string_view value, double parent_size) {
    // Keywords are tried before lengths. Both are resolved against the parent's size and not the
    // element's own, so the outcome does not depend on which other declarations ran before.
    if (const auto k = text::font_size_keyword(value, parent_size)) return k;
    const std::optional<length> l = parse_length(value);
    if (!l || l->value < 0) return std::nullopt;
    // The parent's size serves both as the base for percentages and as the em: with a parent at
    // 20, "150%" and "1.5em" both come to 30.
    return user_units(*l, parent_size, parent_size);
}

// letter-spacing and word-spacing: normal, or a length.
void spacing_of(std::string_view value, length& out) {
    // normal resets to a default length, which matters because the spacing was inherited and may
    // not be zero.
    if (to_lower(value) == "normal") {
        out = {};
    } else if (const std::optional<length> l = parse_length(value)) {
        out = *l;
    }
}

// All or nothing: the shorthand is parsed and its size resolved before the first field is written,
// so an unreadable size cannot leave a new family with the old size.
void apply_font_shorthand(computed_style& s, std::string_view value, const computed_style& parent) {
    const auto f = text::parse_font(value, parent.font.weight);
    if (!f) return;
    const std::optional<double> size = font_size_of(f->size, parent.font_size);
    if (!size) return;
    s.font.families = f->families;
    s.font.weight = f->weight;
    s.font.slant = f->slant;
    s.font.stretch = f->stretch;
    s.font_size = *size;
}

// The text half of apply, which calls it with a trimmed value and has already dealt with inherit.
// Each parser returns an empty optional for an invalid value, and the field is then left alone.
void apply_text(computed_style& s, property p, std::string_view value,
                const computed_style& parent) {
    const std::string lower = to_lower(value);
    switch (p) {
        case p_font:
            apply_font_shorthand(s, value, parent);
            return;
        case p_font_family:
            if (auto f = text::parse_font_family(value)) s.font.families = std::move(*f);
            return;
        case p_font_size:
            if (const auto size = font_size_of(value, parent.font_size)) s.font_size = *size;
            return;
        case p_font_stretch:
            if (const auto v = text::parse_font_stretch(value)) s.font.stretch = *v;
            return;
        case p_font_style:
            if (const auto v = text::parse_font_style(value)) s.font.slant = *v;
            return;
        case p_font_weight:
            // The weight is read against the parent's, so that a relative value does not build on
            // a weaker declaration for the same element.
            if (const auto v = text::parse_font_weight(value, parent.font.weight))
                s.font.weight = *v;
            return;
        case p_text_anchor:
            if (const auto v = text::parse_text_anchor(value)) s.text_anchor = *v;
            return;
        case p_letter_spacing:
            spacing_of(value, s.letter_spacing);
            return;
        case p_word_spacing:
            spacing_of(value, s.word_spacing);
            return;
        case p_text_decoration:
            if (const auto v = text::parse_text_decoration(value)) s.text_decoration = *v;
            return;
        case p_baseline_shift:
            // The keywords become percentages, with a positive shift for super and a negative one
            // for sub. Anything that is neither a keyword nor a length changes nothing.
            if (lower == "baseline") s.baseline_shift = {};
            if (lower == "sub") s.baseline_shift = {-20, length_unit::percent};
            if (lower == "super") s.baseline_shift = {40, length_unit::percent};
            if (const auto l = parse_length(value)) s.baseline_shift = *l;
            return;
        case p_dominant_baseline:
            if (const auto v = text::parse_baseline(value)) s.dominant_baseline = *v;
            return;
        case p_alignment_baseline:
            // auto and baseline: the dominant one.
            if (lower == "auto" || lower == "baseline")
                s.alignment_baseline.reset();
            else if (const auto v = text::parse_baseline(value))
                s.alignment_baseline = *v;
            return;
        case p_unicode_bidi:
            if (const auto v = text::parse_unicode_bidi(value)) s.unicode_bidi = *v;
            return;
        case p_direction:
            if (lower == "ltr" || lower == "rtl") s.right_to_left = lower == "rtl";
            return;
        case p_writing_mode:
            if (const auto v = text::parse_writing_mode(value)) s.vertical = *v;
            return;
        // Shares its field with glyph-orientation-vertical, so if both are given the one that
        // sorts later in the cascade decides.
        case p_text_orientation:
            if (const auto v = text::parse_text_orientation(value)) s.glyph_orientation = *v;
            return;
        case p_glyph_orientation_vertical:
            if (const auto v = text::parse_glyph_orientation_vertical(value))
                s.glyph_orientation = *v;
            return;
        case p_font_kerning:
            if (lower == "none" || lower == "auto" || lower == "normal")
                s.kerning = lower != "none";
            return;
        case p_kerning:  // SVG 1.1's: auto, or a length whose 0 turns kerning off
            s.kerning = lower != "0";
            return;
        case p_white_space:
            if (const auto v = text::parse_white_space(value)) s.preserve_space = *v;
            return;
        case p_font_variant:
            if (auto v = text::parse_font_variant(value)) s.font_variant = std::move(*v);
            return;
        case p_font_variation_settings:
            if (auto v = text::parse_font_variation_settings(value))
                s.font.variations = std::move(*v);
            return;
        case p_font_feature_settings:
            if (auto v = text::parse_font_feature_settings(value)) s.font_features = std::move(*v);
            return;
        default:
            return;
    }
}

// Applies one declaration; an invalid value leaves the style as it was, so a
// declaration of lower precedence stays in force.
void apply(computed_style& s, property p, std::string_view raw, const computed_style& parent,
           bool css) {
    // A view into raw, so the text behind the declaration has to stay alive during the call.
    const std::string_view value = trim(raw);
    // Inherited properties already started as the parent's, but a weaker declaration may have
    // overwritten them since. With fill="red" and a style attribute of fill:inherit, red is
    // written first and this puts the parent's fill back.
    if (to_lower(value) == "inherit") {
        switch (p) {
            case p_fill:
                s.fill = parent.fill;
                break;
            case p_fill_opacity:
                s.fill_opacity = parent.fill_opacity;
                break;
            case p_fill_rule:
                s.even_odd = parent.even_odd;
                break;
            case p_stroke:
                s.stroke = parent.stroke;
                break;
            case p_stroke_width:
                s.stroke_width = parent.stroke_width;
                break;
            case p_stroke_opacity:
                s.stroke_opacity = parent.stroke_opacity;
                break;
            case p_stroke_linecap:
                s.line_cap = parent.line_cap;
                break;
            case p_stroke_linejoin:
                s.line_join = parent.line_join;
                break;
            case p_stroke_miterlimit:
                s.miter_limit = parent.miter_limit;
                break;
            case p_stroke_dasharray:
                s.dash_array = parent.dash_array;
                break;
            case p_stroke_dashoffset:
                s.dash_offset = parent.dash_offset;
                break;
            case p_color:
                s.color = parent.color;
                break;
            case p_visibility:
                s.visible = parent.visible;
                break;
            case p_clip_rule:
                s.clip_even_odd = parent.clip_even_odd;
                break;
            case p_paint_order:
                s.paint_order = parent.paint_order;
                break;
            case p_marker_start:
                s.marker_start = parent.marker_start;
                break;
            case p_marker_mid:
                s.marker_mid = parent.marker_mid;
                break;
            case p_marker_end:
                s.marker_end = parent.marker_end;
                break;
            case p_opacity:
                s.opacity = parent.opacity;
                break;
            case p_display:
                s.display_none = parent.display_none;
                break;
            case p_stop_color:
                s.stop_color = parent.stop_color;
                break;
            case p_stop_opacity:
                s.stop_opacity = parent.stop_opacity;
                break;
            case p_font:
            case p_font_family:
            case p_font_stretch:
            case p_font_style:
            case p_font_weight:
                s.font = parent.font;
                if (p == p_font) s.font_size = parent.font_size;
                break;
            case p_font_size:
                s.font_size = parent.font_size;
                break;
            case p_text_decoration:
                s.text_decoration = parent.text_decoration;
                break;
            case p_baseline_shift:
                s.baseline_shift = parent.baseline_shift;
                break;
            case p_alignment_baseline:
                s.alignment_baseline = parent.alignment_baseline;
                break;
            case p_unicode_bidi:
                s.unicode_bidi = parent.unicode_bidi;
                break;
            default:
                break;  // the other text properties inherit by themselves
        }
        return;
    }
    // Keywords are compared in lower case, while ids, family names and the like are read from
    // value, because their letter case counts.
    const std::string lower = to_lower(value);
    switch (p) {
        case p_fill:
        case p_stroke:
        case p_stop_color: {
            std::optional<paint_value> paint = parse_paint(value);
            if (!paint) return;
            // A gradient stop takes a plain colour or the current colour; none and url references
            // are valid paints but not valid here.
            if (p == p_stop_color && paint->kind != paint_value::colour &&
                paint->kind != paint_value::current_colour)
                return;
            (p == p_fill ? s.fill : p == p_stroke ? s.stroke : s.stop_color) = std::move(*paint);
            return;
        }
        case p_fill_opacity:
            // The result of the parser can be ignored, since it leaves the field untouched on
            // failure. The same goes for the width and the dash array below.
            parse_opacity(value, s.fill_opacity);
            return;
        case p_stroke_opacity:
            parse_opacity(value, s.stroke_opacity);
            return;
        case p_opacity:
            parse_opacity(value, s.opacity);
            return;
        case p_stop_opacity:
            parse_opacity(value, s.stop_opacity);
            return;
        case p_fill_rule:
            if (lower == "evenodd") s.even_odd = true;
            if (lower == "nonzero") s.even_odd = false;
            return;
        case p_stroke_width:
            parse_non_negative_length(value, s.stroke_width);
            return;
        case p_stroke_linecap:
            if (lower == "butt") s.line_cap = line_cap::butt;
            if (lower == "square") s.line_cap = line_cap::square;
            if (lower == "round") s.line_cap = line_cap::round;
            return;
        case p_stroke_linejoin:
            if (lower == "miter") s.line_join = line_join::miter;
            if (lower == "round") s.line_join = line_join::round;
            if (lower == "bevel") s.line_join = line_join::bevel;
            if (lower == "miter-clip") s.line_join = line_join::miter_clip;
            if (lower == "arcs") s.line_join = line_join::arcs;
            return;
        case p_stroke_miterlimit: {
            std::string_view v = value;
            double m;
            // The whole value must be a number with nothing after it, and a limit below 1 is
            // invalid, so the previous limit stays.
            if (take_number(v, m) && v.empty() && m >= 1) s.miter_limit = m;
            return;
        }
        case p_stroke_dasharray:
            parse_dash_array(value, s.dash_array);
            return;
        case p_stroke_dashoffset: {
            const std::optional<length> l = parse_length(value);
            if (l) s.dash_offset = *l;
            return;
        }
        case p_color: {
            const std::optional<agg::rgba8> c = parse_colour(value);
            if (c) s.color = *c;
            return;
        }
        case p_visibility:
            if (lower == "visible") s.visible = true;
            if (lower == "hidden" || lower == "collapse") s.visible = false;
            return;
        case p_display:
            s.display_none = lower == "none";
            return;
        case p_marker_start:
            set_reference(s.marker_start, value);
            return;
        case p_marker_mid:
            set_reference(s.marker_mid, value);
            return;
        case p_marker_end:
            set_reference(s.marker_end, value);
            return;
        // Sets all three markers. compute lets this shorthand through from CSS only, not as a
        // presentation attribute.
        case p_marker:
            set_reference(s.marker_start, value);
            set_reference(s.marker_mid, value);
            set_reference(s.marker_end, value);
            return;
        case p_clip_path:
            set_reference(s.clip_path, value);
            return;
        case p_clip_rule:
            if (lower == "evenodd") s.clip_even_odd = true;
            if (lower == "nonzero") s.clip_even_odd = false;
            return;
        case p_mask:
            set_reference(s.mask, value);
            return;
        case p_transform_origin:
            parse_transform_origin(value, s.origin_x, s.origin_y);
            return;
        case p_paint_order:
            if (const auto order = parse_paint_order(value)) s.paint_order = *order;
            return;
        case p_overflow:
            if (lower == "visible" || lower == "auto") s.overflow_visible = true;
            if (lower == "hidden" || lower == "scroll") s.overflow_visible = false;
            return;
        case p_clip:
            // Passes the lowered text because parse_clip_rect knows its keywords in lower case
            // only. auto yields four empty edges and so undoes a weaker rect.
            if (const auto edges = parse_clip_rect(lower)) s.clip_rect = *edges;
            return;
        case p_filter:
            // Only the presence of a filter is kept, not which one it is.
            s.filter = lower != "none";
            return;
        // css is the one flag that tells where the declaration came from, and this is its only
        // use: it picks the syntax parse_transform_list accepts.
        case p_transform:
            // The attribute's own syntax, or the property's with its units.
            if (const auto m = parse_transform_list(value, css)) s.transform = *m;
            return;
        case p_unknown:
            return;
        default:
            apply_text(s, p, value, parent);
            return;
    }
}

// One declaration waiting to be applied, with what orders it: presentation
// attributes, then sheet rules by specificity and order, then the style
// attribute; important declarations after all normal ones.
struct pending {
    // The steps in use are 0, 1, 2, 4 and 5; an attribute cannot be important, so 3 does not
    // occur. Important sheet rules (4) thus beat a normal style attribute (2) but not an important
    // one (5).
    int level;  // 0 attribute, 1 sheet, 2 style attribute; +3 when important
    // Set for sheet rules only and 0 elsewhere, so it decides only between declarations from
    // sheets.
    unsigned specificity;
    std::size_t order;
    property p;
    // Points into the element's attributes, the stored rules or the style_storage of compute, all
    // of which must outlive the queue.
    std::string_view value;
};

// Sorts the weakest first, because the last one applied wins. Level outranks specificity, and
// order decides only when both are equal.
bool comes_before(const pending& a, const pending& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.specificity != b.specificity) return a.specificity < b.specificity;
    return a.order < b.order;
}

}  // namespace

// Done once per document; compute only reads the rules afterwards, so one cascade serves every
// element.
style_cascade::style_cascade(const xml_element& root) {
    collect_sheets(root, rules_);
}

// Turns the clip property into x, y, width and height for a viewport at x, y of size w by h. All
// four edges are distances from its top left corner, right and bottom included.
std::array<double, 4> computed_style::viewport_clip(double x, double y, double w, double h) const {
    const auto edge = [&](int i, double automatic) {
        // An auto edge falls back to the matching viewport edge. The percentage base can be 0
        // because parse_clip_rect refuses percentages.
        return clip_rect[i] ? user_units(*clip_rect[i], 0, font_size) : automatic;
    };
    const double top = edge(0, 0), right = edge(1, w), bottom = edge(2, h), left = edge(3, 0);
    // For a viewport at 10, 20 of size 100 by 50, rect(5, auto, 30, 10) gives 20, 25, 90, 25.
    // Edges that cross would give a negative size, so this is held at 0 and clips everything away.
    return {x + left, y + top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// Percentages of the origin are taken of the view width for x and of the view height for y, so the
// default centre of one axis depends on the view passed in.
agg::trans_affine computed_style::about_origin(const agg::trans_affine& t, double view_width,
                                               double view_height) const {
    return about_point(t, user_units(origin_x, view_width), user_units(origin_y, view_height));
}

computed_style style_cascade::compute(const xml_element& element,
                                      const computed_style& parent) const {
    // Whatever is not copied below keeps its initial value and so does not inherit: opacity,
    // display, clip path, mask, overflow, transform, text decoration and baseline shift among
    // them. Adding one of these to the copies would apply it again at each level.
    computed_style s;
    // Inherited properties start as the parent's.
    s.fill = parent.fill;
    s.stroke = parent.stroke;
    s.fill_opacity = parent.fill_opacity;
    s.stroke_opacity = parent.stroke_opacity;
    s.even_odd = parent.even_odd;
    s.stroke_width = parent.stroke_width;
    s.line_cap = parent.line_cap;
    s.line_join = parent.line_join;
    s.miter_limit = parent.miter_limit;
    s.dash_array = parent.dash_array;
    s.dash_offset = parent.dash_offset;
    s.color = parent.color;
    s.visible = parent.visible;
    s.clip_even_odd = parent.clip_even_odd;
    s.paint_order = parent.paint_order;
    s.marker_start = parent.marker_start;
    s.marker_mid = parent.marker_mid;
    s.marker_end = parent.marker_end;
    s.font = parent.font;
    s.font_size = parent.font_size;
    s.text_anchor = parent.text_anchor;
    s.letter_spacing = parent.letter_spacing;
    s.word_spacing = parent.word_spacing;
    s.preserve_space = parent.preserve_space;
    s.dominant_baseline = parent.dominant_baseline;
    s.right_to_left = parent.right_to_left;
    s.vertical = parent.vertical;
    s.glyph_orientation = parent.glyph_orientation;
    s.kerning = parent.kerning;
    s.font_variant = parent.font_variant;
    s.font_features = parent.font_features;
    // Read before the declarations, so that a valid white-space from any source overrides it. When
    // present, any value but preserve turns preservation off, even if the parent had it on.
    if (const std::string_view* space = element.attribute("xml:space"))
        s.preserve_space = trim(*space) == "preserve";

    std::vector<pending> declarations;
    declarations.reserve(element.attributes.size() + 8);
    // Runs on through all three sources, so that among equals the later declaration wins and no
    // two entries compare as equal.
    std::size_t order = 0;
    for (const auto& [name, value] : element.attributes) {
        // Attributes that are not style properties, such as id or d, come back as p_unknown and
        // are skipped. The marker and font shorthands are CSS only and are refused as attributes
        // too.
        const property p = property_of(name);
        if (p != p_unknown && p != p_marker && p != p_font)  // only style properties
            declarations.push_back({0, 0, order++, p, value});
    }
    for (const css_rule& rule : rules_) {
        // Every rule is tested against every element; the order in which matching rules are queued
        // is the document order of the sheets.
        if (!selector_matches(element, rule.selector)) continue;
        for (const css_declaration& d : rule.declarations) {
            const property p = property_of(d.name);
            if (p != p_unknown)
                declarations.push_back(
                    {d.important ? 4 : 1, rule.selector.specificity, order++, p, d.value});
        }
    }
    // Declared out here and not in the block below because queued values may point into it until
    // the last apply call.
    std::string style_storage;  // the style attribute without its comments, when it has some
    if (const std::string_view* style = element.attribute("style")) {
        // Goes straight into the queue with level 2, or 5 when important. Specificity is 0, as
        // level alone places it above the sheet rules.
        read_declarations(*style, style_storage,
                          [&](std::string_view name, std::string_view value, bool important) {
                              const property p = property_of(name);
                              if (p != p_unknown)
                                  declarations.push_back({important ? 5 : 2, 0, order++, p, value});
                          });
    }
    // Every declaration has its own order, so the sort needs no stability
    // (and no buffer, which a stable sort asks for on each element).
    std::sort(declarations.begin(), declarations.end(), comes_before);
    // Applies weakest first, each over the result of those before. A level above 0 means the text
    // came from CSS and not from a presentation attribute.
    for (const pending& d : declarations) apply(s, d.p, d.value, parent, d.level > 0);
    return s;
}

}  // namespace smith::faithful
