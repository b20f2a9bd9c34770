// Pattern paints resolved into geometry: the tile a pattern sets on a shape
// (its units, patternTransform, viewBox, and what it inherits along its
// href chain), and which tiles cover the shape, so the converter can draw
// each tile's content cut to the tile and to the painted area.
#pragma once

#include <agg_trans_affine.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "faithful/geometry.h"
#include "faithful/values.h"
#include "faithful/xml_tree.h"

namespace smith::faithful {

/// Most tiles a pattern may draw on one painted shape; beyond it the shape
/// is painted with the pattern's mean colour instead.
constexpr long max_pattern_tiles = 4096;

/// A pattern's attributes and content along its href chain: each attribute
/// from the first element that has it, the content from the first that has
/// children.
struct pattern_source {
    std::unordered_map<std::string, std::string_view> attributes;
    const xml_element* content = nullptr;  ///< nothing: the pattern paints nothing
    /// The element whose patternTransform is used, and its transform-origin,
    /// which the caller sets from that element's style.
    const xml_element* transformed = nullptr;
    length origin_x, origin_y;
};

pattern_source pattern_source_of(
    const xml_element& pattern,
    const std::unordered_map<std::string_view, const xml_element*>& ids);

/// Where a pattern's tiles lie for one shape.
struct pattern_tiling {
    agg::trans_affine to_user;  ///< pattern space into the shape's user space
    box tile;                   ///< the first tile, in pattern space
    /// The tile's content into pattern space, for the tile at the origin.
    agg::trans_affine content;
    long first_column = 0, columns = 0, first_row = 0, rows = 0;  ///< covering the shape

    double count() const { return double(columns) * double(rows); }
    /// The content's transform into user space for one tile.
    agg::trans_affine content_of(long column, long row) const;
};

/// The tiling of source over a shape whose box in user space is shape_box,
/// in a viewport of the given size; nothing when the pattern paints nothing
/// (a tile of no size, no content, a box-relative pattern on a shape of no
/// size).
std::optional<pattern_tiling> tiling_of(const pattern_source& source, const box& shape_box,
                                        double view_width, double view_height);

}  // namespace smith::faithful
