/*
 * Works out where a pattern's tiles fall on one shape and how their content gets there.
 * pattern_source_of merges the href chain, the caller fills in the transform origin, tiling_of
 * derives the tile, two matrices and a range of columns and rows, and content_of composes the
 * matrix for one tile of that range. The range is not capped here and can far exceed
 * max_pattern_tiles, so count() has to be compared before looping over it.
 */
#include "faithful/patterns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/svg_scanner.h"
#include "faithful/values.h"

namespace smith::faithful {
namespace {

constexpr const char* kPatternAttributes[] = {"x",
                                              "y",
                                              "width",
                                              "height",
                                              "patternUnits",
                                              "patternContentUnits",
                                              "patternTransform",
                                              "viewBox",
                                              "preserveAspectRatio"};

// An attribute's length in user units; a percentage of reference.
double length_or(const pattern_source& s, const char* name, double reference, double fallback) {
    const auto it = s.attributes.find(name);
    const std::optional<length> l =
        it == s.attributes.end() ? std::nullopt : parse_length(it->second);
    // An absent and an unreadable attribute both give the fallback, so a malformed width becomes 0
    // and the pattern paints nothing.
    return l ? user_units(*l, reference) : fallback;
}

bool attribute_is(const pattern_source& s, const char* name, std::string_view value) {
    const auto it = s.attributes.find(name);
    return it != s.attributes.end() && trim(it->second) == value;
}

// Columns (or rows) of tiles of size step from origin that cover from..to.
std::pair<long, long> covering(double from, double to, double origin, double step) {
    // A shape a billion tiles wide is far past any bound: the count only
    // has to stay a number.
    const double first = std::floor(std::clamp((from - origin) / step, -1e12, 1e12));
    const double last = std::ceil(std::clamp((to - origin) / step, -1e12, 1e12));
    // Returns the first index and a count: 5 to 25 with step 10 from 0 gives 0 and 3. A span of no
    // width on a tile edge would count 0, so at least 1 is kept.
    return {static_cast<long>(first), std::max(1L, static_cast<long>(last - first))};
}

}  // namespace

// Attribute values are kept as views, not copies, so the source must not outlive the text they
// point into.
pattern_source pattern_source_of(
    const xml_element& pattern,
    const std::unordered_map<std::string_view, const xml_element*>& ids) {
    pattern_source source;
    std::vector<const xml_element*> chain;
    for (const xml_element* e = &pattern; e && chain.size() < 32;) {
        // A chain that loops or reaches 32 elements simply ends, keeping what was found so far.
        if (std::find(chain.begin(), chain.end(), e) != chain.end()) break;
        chain.push_back(e);
        if (!source.transformed && e->attribute("patternTransform")) source.transformed = e;
        for (const char* name : kPatternAttributes)
            if (const std::string_view* v = e->attribute(name))
                source.attributes.try_emplace(name, *v);
        // Content comes whole from one element, never mixed. An element whose children are all
        // foreign is passed over.
        if (!source.content)
            for (const auto& child : e->children)
                if (!child->foreign) {
                    source.content = e;
                    break;
                }
        const std::string_view* href = e->attribute("href");
        if (!href) href = e->attribute("xlink:href");
        const xml_element* next = nullptr;
        if (href && !trim(*href).empty() && trim(*href).front() == '#') {
            const auto it = ids.find(trim(*href).substr(1));
            if (it != ids.end() && !it->second->foreign && it->second->name == "pattern")
                next = it->second;
        }
        e = next;
    }
    return source;
}

agg::trans_affine pattern_tiling::content_of(long column, long row) const {
    // The tile's shift must come before to_user, as it is measured in pattern space. With a tile
    // from x 5 to 25, column 2 shifts the content by 5 + 2 * 20 = 45.
    agg::trans_affine m = content;
    m *= agg::trans_affine_translation(tile.x1 + column * (tile.x2 - tile.x1),
                                       tile.y1 + row * (tile.y2 - tile.y1));
    m *= to_user;
    return m;
}

std::optional<pattern_tiling> tiling_of(const pattern_source& source, const box& shape_box,
                                        double view_width, double view_height) {
    if (!source.content) return std::nullopt;
    const double bw = shape_box.x2 - shape_box.x1, bh = shape_box.y2 - shape_box.y1;
    const bool bounding = !attribute_is(source, "patternUnits", "userSpaceOnUse");
    const auto view_box_text = source.attributes.find("viewBox");
    const std::optional<view_box> vb = view_box_text == source.attributes.end()
                                           ? std::nullopt
                                           : parse_view_box(view_box_text->second);
    // A viewBox that parses sets the content's scale by itself, so patternContentUnits is ignored
    // then.
    const bool content_bounding =
        !vb && attribute_is(source, "patternContentUnits", "objectBoundingBox");
    // The box matters just when something is relative to it: a pattern in user space still works
    // on a flat shape such as a horizontal line.
    if ((bounding || content_bounding) && (!(bw > 0) || !(bh > 0))) return std::nullopt;

    pattern_tiling t;
    double x, y, w, h;
    if (bounding) {
        // A reference of 1 makes a percentage a fraction of the box: a width of 25% or 0.25 on a
        // shape 200 wide gives 50.
        x = shape_box.x1 + length_or(source, "x", 1, 0) * bw;
        y = shape_box.y1 + length_or(source, "y", 1, 0) * bh;
        w = length_or(source, "width", 1, 0) * bw;
        h = length_or(source, "height", 1, 0) * bh;
    } else {
        x = length_or(source, "x", view_width, 0);
        y = length_or(source, "y", view_height, 0);
        w = length_or(source, "width", view_width, 0);
        h = length_or(source, "height", view_height, 0);
    }
    // covering divides by w and h, so they must be positive; the negated tests also reject NaN.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    t.tile = {x, y, x + w, y + h};
    if (const auto it = source.attributes.find("patternTransform"); it != source.attributes.end())
        t.to_user = about_point(parse_transform_list(it->second).value_or(agg::trans_affine()),
                                user_units(source.origin_x, view_width),
                                user_units(source.origin_y, view_height));
    if (vb) {
        if (!(vb->width > 0) || !(vb->height > 0)) return std::nullopt;
        const auto aspect = source.attributes.find("preserveAspectRatio");
        // Fitted to a tile at (0, 0), not (x, y), because content_of adds the tile's corner
        // itself.
        t.content = view_box_matrix(
            *vb,
            aspect == source.attributes.end() ? aspect_ratio{} : parse_aspect_ratio(aspect->second),
            0, 0, w, h);
    } else if (content_bounding) {
        t.content = agg::trans_affine_scaling(bw, bh);
    }

    // The shape's box in pattern space, for the tiles that cover it.
    if (!(std::fabs(t.to_user.determinant()) > 1e-300)) return std::nullopt;
    agg::trans_affine back = t.to_user;
    back.invert();
    double xs[4] = {shape_box.x1, shape_box.x2, shape_box.x2, shape_box.x1};
    double ys[4] = {shape_box.y1, shape_box.y1, shape_box.y2, shape_box.y2};
    // A rotation leaves the shape's box tilted in pattern space, so the range spans all four moved
    // corners: at 45 degrees a square of side 100 spans about 141. Some tiles in the range may
    // miss the shape, but none that touch it are left out.
    for (int i = 0; i < 4; ++i) back.transform(&xs[i], &ys[i]);
    const auto [first_column, columns] =
        covering(*std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4), x, w);
    const auto [first_row, rows] =
        covering(*std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4), y, h);
    t.first_column = first_column;
    t.columns = columns;
    t.first_row = first_row;
    t.rows = rows;
    return t;
}

}  // namespace smith::faithful
