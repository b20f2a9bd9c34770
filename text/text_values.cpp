/*
 * Turns the text of CSS font and text properties into enums, numbers and feature strings, without
 * shared state between calls. Single-keyword properties go through one table lookup that trims and
 * lowers the value first, while lists are consumed from the front of a string_view that shrinks as
 * parts are accepted. An empty optional means the text was not recognised; parse_text_decoration
 * alone never gives one and skips unknown words instead. The font shorthand reuses the style,
 * weight, stretch and family parsers on its pieces, so a change to what those accept also moves
 * the point where the shorthand finds its size.
 */
#include "text/text_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/ascii_text.h"
#include "core/svg_scanner.h"

namespace smith::text {
namespace {

// Compares characters directly, so no locale matters and the bytes of non-ASCII family names are
// never passed to std::isspace, which is undefined for negative values.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The words of value separated by white space.
std::vector<std::string_view> words(std::string_view value) {
    // The views point into value's storage, so they must not outlive it. Empty or all-blank text
    // gives an empty vector.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && is_space(value[i])) ++i;
        std::size_t end = i;
        while (end < value.size() && !is_space(value[end])) ++end;
        // Trailing white space leaves i and end both at the end of value; without this test it
        // would add an empty word.
        if (end > i) out.push_back(value.substr(i, end - i));
        i = end;
    }
    return out;
}

// The array is taken by reference so that N is deduced from the table. The whole trimmed value has
// to equal an entry, so two words never match a one-word name. With T = bool a found false is
// still an engaged optional, so callers must tell it apart from no match.
template <class T, std::size_t N>
std::optional<T> keyword(std::string_view value, const std::pair<std::string_view, T> (&table)[N]) {
    const std::string lower = to_lower(trim(value));
    for (const auto& [name, v] : table)
        if (lower == name) return v;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> parse_font_family(std::string_view value) {
    std::vector<std::string> families;
    while (true) {
        value = trim(value);
        std::string name;
        // A quoted name is cut at its closing quote before any comma is looked for, so "A, B"
        // stays one family.
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            const char quote = value.front();
            const std::size_t close = value.find(quote, 1);
            if (close == std::string_view::npos) return std::nullopt;
            name = std::string(value.substr(1, close - 1));
            value.remove_prefix(close + 1);
            value = trim(value);
        } else {
            const std::size_t comma = value.find(',');
            const std::vector<std::string_view> parts = words(value.substr(0, comma));
            for (std::string_view w : parts) name += (name.empty() ? "" : " ") + std::string(w);
            // The comma itself is left in front, so both branches reach the separator check below
            // in the same state: value is empty or starts with what follows the name.
            value.remove_prefix(comma == std::string_view::npos ? value.size() : comma);
            const std::string lower = to_lower(name);
            // Only an unquoted single word can be a generic family; a quoted "Serif" keeps its
            // case and so remains an ordinary name.
            if (parts.size() == 1 && is_generic_family(lower)) name = lower;
        }
        if (name.empty()) return std::nullopt;
        families.push_back(std::move(name));
        // The end is tested before a comma is removed. After "Arial," the loop therefore runs once
        // more on empty text, finds no name and rejects the list.
        if (value.empty()) return families;
        if (value.front() != ',') return std::nullopt;
        value.remove_prefix(1);
    }
}

std::optional<int> parse_font_weight(std::string_view value, int parent_weight) {
    const std::string lower = to_lower(trim(value));
    if (lower == "normal") return 400;
    if (lower == "bold") return 700;
    // Steps relative to the parent: 300 gives 400, 400 gives 700 and 600 gives 900. The next line
    // goes the other way: 800 gives 700, 700 gives 400 and 400 gives 100.
    if (lower == "bolder") return parent_weight < 350 ? 400 : parent_weight < 550 ? 700 : 900;
    if (lower == "lighter") return parent_weight < 550 ? 100 : parent_weight < 750 ? 400 : 700;
    std::string_view v = lower;
    double w;
    // The number must use up the whole text, so a unit left behind rejects it. The range is
    // written as a negated "inside" test so that NaN fails too, and it also keeps the rounding
    // below within int.
    if (!take_number(v, w) || !v.empty() || !(w >= 1 && w <= 1000)) return std::nullopt;
    return static_cast<int>(std::lround(w));
}

std::optional<font_slant> parse_font_style(std::string_view value) {
    const std::vector<std::string_view> w = words(value);
    if (w.empty()) return std::nullopt;
    const std::string first = to_lower(w[0]);
    // Tested before the word count because an angle may follow; the words after it are not
    // examined.
    if (first == "oblique") return font_slant::oblique;  // any angle: a slanted face
    if (w.size() != 1) return std::nullopt;
    if (first == "normal") return font_slant::normal;
    if (first == "italic") return font_slant::italic;
    return std::nullopt;
}

std::optional<double> parse_font_stretch(std::string_view value) {
    static constexpr std::pair<std::string_view, double> kNames[] = {
        {"ultra-condensed", 50},  {"extra-condensed", 62.5}, {"condensed", 75},
        {"semi-condensed", 87.5}, {"normal", 100},           {"semi-expanded", 112.5},
        {"expanded", 125},        {"extra-expanded", 150},   {"ultra-expanded", 200}};
    if (const auto k = keyword(value, kNames)) return k;
    std::string_view v = trim(value);
    double p;
    // The percent sign is required: "75%" leaves "%" and gives 75, while a bare "75" is refused.
    // The shorthand relies on this, as there a bare number is a weight.
    if (!take_number(v, p) || v != "%" || p < 0) return std::nullopt;
    return p;
}

std::optional<double> font_size_keyword(std::string_view value, double parent_size) {
    static constexpr std::pair<std::string_view, double> kNames[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
        {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
    // Absolute names ignore parent_size. With a parent of 16, larger gives 19.2 and smaller about
    // 13.33; a length or percentage yields nothing here.
    if (const auto k = keyword(value, kNames)) return k;
    const std::string lower = to_lower(trim(value));
    if (lower == "larger") return parent_size * 1.2;
    if (lower == "smaller") return parent_size / 1.2;
    return std::nullopt;
}

// The returned size is a view into the caller's text, so that text must outlive the result. For
// "italic 700 12px/1.5 Arial" the loop takes italic and 700, stops at 12px, the line height is
// skipped and Arial is the family.
std::optional<font_shorthand> parse_font(std::string_view value, int parent_weight) {
    font_shorthand f;
    value = trim(value);
    // Style, variant, weight and stretch come first, in any order; the
    // first word that is none of them is the size.
    while (!value.empty()) {
        std::size_t end = 0;
        while (end < value.size() && !is_space(value[end])) ++end;
        const std::string_view word = value.substr(0, end);
        const std::string lower = to_lower(word);
        // Consumed without effect, and tested before the style parser on purpose: that parser also
        // accepts "normal" and would reset the slant in "italic normal 12px Arial".
        if (lower == "normal" || lower == "small-caps") {
        } else if (const auto slant = parse_font_style(word)) {
            f.slant = *slant;
        } else if (const auto weight = parse_font_weight(word, parent_weight);
                   weight && lower != "bolder" && lower != "lighter") {
            f.weight = *weight;
        } else if (const auto stretch = parse_font_stretch(word); stretch && lower.back() != '%') {
            // A percentage is left for the size, so "120% Arial" is text at 120% and not a
            // stretch. Reading the last character is fine because a matched stretch is never
            // empty.
            f.stretch = *stretch;
        } else {
            break;
        }
        value = trim(value.substr(end));
    }
    // The size ends at white space or a slash, since the line height may be attached as in
    // "12px/1.5" or spaced as in "12px / 1.5".
    std::size_t end = 0;
    while (end < value.size() && !is_space(value[end]) && value[end] != '/') ++end;
    f.size = value.substr(0, end);
    value = trim(value.substr(end));
    if (!value.empty() && value.front() == '/') {  // a line height, which text here has no use for
        value = trim(value.substr(1));
        std::size_t skip = 0;
        while (skip < value.size() && !is_space(value[skip])) ++skip;
        value = value.substr(skip);
    }
    auto families = parse_font_family(value);
    // The size is not checked beyond being present. "bold Arial" takes Arial as the size, finds no
    // family left and fails here.
    if (f.size.empty() || !families) return std::nullopt;
    f.families = std::move(*families);
    return f;
}

std::optional<std::vector<std::string>> parse_font_feature_settings(std::string_view value) {
    std::vector<std::string> features;
    // An engaged but empty list means no settings, as distinct from the empty optional for bad
    // text.
    if (to_lower(trim(value)) == "normal") return features;
    while (true) {
        value = trim(value);
        // The length test comes first because it makes indexes 0 and 5 valid. Matching quotes at
        // those two places force a tag of exactly four characters.
        if (value.size() < 6 || (value[0] != '"' && value[0] != '\'') || value[5] != value[0])
            return std::nullopt;
        std::string feature(value.substr(1, 4));
        value = trim(value.substr(6));
        const std::size_t comma = value.find(',');
        // Without a comma, substr takes all that remains. `"smcp", "liga" off, "salt" 2` becomes
        // smcp, liga=0 and salt=2; a missing value or "on" leaves the bare tag.
        const std::string setting = to_lower(trim(value.substr(0, comma)));
        if (setting == "off") {
            feature += "=0";
        } else if (!setting.empty() && setting != "on") {
            std::string_view n = setting;
            double v;
            if (!take_number(n, v) || !n.empty() || v < 0) return std::nullopt;
            feature += "=" + std::to_string(static_cast<unsigned>(v));
        }
        features.push_back(std::move(feature));
        if (comma == std::string_view::npos) return features;
        // A trailing comma leaves too little text for another tag, so the next pass rejects the
        // whole value.
        value.remove_prefix(comma + 1);
    }
}

std::optional<std::vector<std::string>> parse_font_variation_settings(std::string_view value) {
    std::vector<std::string> axes;
    if (to_lower(trim(value)) == "normal") return axes;
    while (true) {
        value = trim(value);
        if (value.size() < 6 || (value[0] != '"' && value[0] != '\'') || value[5] != value[0])
            return std::nullopt;
        const std::string tag(value.substr(1, 4));
        value = trim(value.substr(6));
        const std::size_t comma = value.find(',');
        std::string_view number = trim(value.substr(0, comma));
        double v;
        // Infinity and NaN are refused, and "on" and "off" have no meaning for an axis.
        if (!take_number(number, v) || !number.empty() || !std::isfinite(v)) return std::nullopt;
        // to_chars: a full stop whatever the locale, as HarfBuzz reads it.
        char number_text[32];
        const auto written = std::to_chars(number_text, number_text + sizeof number_text, v);
        // to_chars writes no terminating null, so the string is built up to written.ptr. The
        // shortest form of a double takes at most 24 characters, which fits the buffer.
        axes.push_back(tag + "=" + std::string(number_text, written.ptr));
        if (comma == std::string_view::npos) return axes;
        value.remove_prefix(comma + 1);
    }
}

std::optional<std::vector<std::string>> parse_font_variant(std::string_view value) {
    // One keyword may stand for several features, kept here as a space-separated list that is
    // split when used.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"small-caps", "smcp"},
        {"all-small-caps", "smcp c2sc"},
        {"petite-caps", "pcap"},
        {"all-petite-caps", "pcap c2pc"},
        {"no-common-ligatures", "liga=0 clig=0"},
        {"common-ligatures", "liga clig"},
        {"discretionary-ligatures", "dlig"},
        {"oldstyle-nums", "onum"},
        {"lining-nums", "lnum"},
        {"tabular-nums", "tnum"},
        {"proportional-nums", "pnum"},
        {"slashed-zero", "zero"},
        {"ordinal", "ordn"}};
    std::vector<std::string> features;
    for (std::string_view w : words(value)) {
        const std::string lower = to_lower(w);
        if (lower == "normal") continue;
        if (lower == "none") {
            // Appends explicit "=0" entries, because an absent feature would leave the shaper's
            // default in force.
            features.insert(features.end(), {"liga=0", "clig=0", "dlig=0", "calt=0"});
            continue;
        }
        const auto* it = std::find_if(std::begin(kWords), std::end(kWords),
                                      [&](const auto& k) { return k.first == lower; });
        // One unknown word discards the whole value, including features already collected.
        if (it == std::end(kWords)) return std::nullopt;
        // Features follow the order of the words, and neither duplicates nor contradictions are
        // removed.
        for (std::string_view f : words(it->second)) features.emplace_back(f);
    }
    return features;
}

std::optional<text_anchor> parse_text_anchor(std::string_view value) {
    static constexpr std::pair<std::string_view, text_anchor> kNames[] = {
        {"start", text_anchor::start}, {"middle", text_anchor::middle}, {"end", text_anchor::end}};
    return keyword(value, kNames);
}

std::optional<unsigned> parse_text_decoration(std::string_view value) {
    // "none" matches no line below and so gives 0, as does empty text; "underline red" gives just
    // the underline bit.
    unsigned bits = 0;
    for (std::string_view w : words(value)) {
        const std::string lower = to_lower(w);
        if (lower == "underline") bits |= underline;
        if (lower == "overline") bits |= overline;
        if (lower == "line-through") bits |= line_through;
    }
    return bits;
}

std::optional<baseline> parse_baseline(std::string_view value) {
    static constexpr std::pair<std::string_view, baseline> kNames[] = {
        {"auto", baseline::alphabetic},
        {"baseline", baseline::alphabetic},
        {"alphabetic", baseline::alphabetic},
        {"middle", baseline::middle},
        {"central", baseline::central},
        {"hanging", baseline::hanging},
        {"text-top", baseline::text_top},
        {"text-before-edge", baseline::text_top},
        {"before-edge", baseline::text_top},
        {"text-bottom", baseline::text_bottom},
        {"text-after-edge", baseline::text_bottom},
        {"after-edge", baseline::text_bottom},
        {"mathematical", baseline::mathematical},
        {"ideographic", baseline::ideographic}};
    return keyword(value, kNames);
}

std::optional<bidi_mode> parse_unicode_bidi(std::string_view value) {
    static constexpr std::pair<std::string_view, bidi_mode> kNames[] = {
        {"normal", bidi_mode::normal},
        {"embed", bidi_mode::embed},
        {"isolate", bidi_mode::isolate},
        {"bidi-override", bidi_mode::bidi_override},
        {"isolate-override", bidi_mode::isolate_override},
        {"plaintext", bidi_mode::plaintext}};
    return keyword(value, kNames);
}

std::optional<orientation> parse_text_orientation(std::string_view value) {
    static constexpr std::pair<std::string_view, orientation> kNames[] = {
        {"mixed", orientation::mixed},
        {"upright", orientation::upright},
        {"sideways", orientation::sideways},
        {"sideways-right", orientation::sideways}};
    return keyword(value, kNames);
}

std::optional<orientation> parse_glyph_orientation_vertical(std::string_view value) {
    // Angles are compared as text, not as numbers, so "90.0" or "180" gives nothing.
    static constexpr std::pair<std::string_view, orientation> kNames[] = {
        {"auto", orientation::mixed},
        {"0", orientation::upright},
        {"0deg", orientation::upright},
        {"90", orientation::sideways},
        {"90deg", orientation::sideways}};
    return keyword(value, kNames);
}

std::optional<bool> parse_writing_mode(std::string_view value) {
    // Only the axis survives: rl and lr both give false, and vertical-rl and vertical-lr both give
    // true.
    static constexpr std::pair<std::string_view, bool> kNames[] = {
        {"lr", false},    {"lr-tb", false},         {"rl", false},
        {"rl-tb", false}, {"horizontal-tb", false}, {"tb", true},
        {"tb-rl", true},  {"vertical-rl", true},    {"vertical-lr", true}};
    return keyword(value, kNames);
}

std::optional<bool> parse_white_space(std::string_view value) {
    // pre-line is false because it collapses runs of spaces, even though CSS has it keep line
    // breaks.
    static constexpr std::pair<std::string_view, bool> kNames[] = {
        {"normal", false},  {"nowrap", false},      {"pre", true},
        {"pre-wrap", true}, {"break-spaces", true}, {"pre-line", false}};
    return keyword(value, kNames);
}

}  // namespace smith::text
