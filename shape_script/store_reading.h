// What the writer reads of one path in the store: its drawing commands with
// their coordinates, and the paint it is drawn with. Both script forms and the
// compressed record read paths through here, so they always agree.
#pragma once

#include <cstdint>
#include <vector>

#include "svg/path_renderer.h"

namespace smith {

/// One path's drawPath lists: two coordinates per command 1 (move) or 2 (line),
/// four per command 3 (quadratic curve), in command order.
struct PathSegments {
    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
};

/// Walks the store from attr.index to the next stop; cubic segments become four
/// quadratic ones, closings add nothing. Throws shape_script_error when a curve's
/// entries run past the end of the store.
PathSegments collect_path_segments(const agg::svg::path_renderer& store,
                                   const agg::svg::path_attributes& attr);

/// The same into segments, whose lists are cleared first: a writer that reuses
/// one PathSegments for every path allocates only for its longest path.
void collect_path_segments(const agg::svg::path_renderer& store,
                           const agg::svg::path_attributes& attr, PathSegments& segments);

/// Throws exactly when collect_path_segments would, without building the lists.
void check_path_segments(const agg::svg::path_renderer& store,
                         const agg::svg::path_attributes& attr);

/// How a path is painted: the fill wins over the stroke; a path with both off
/// is not drawn.
struct PathPaint {
    enum Kind { none, fill, stroke };
    Kind kind = none;
    /// The fill's or the stroke's gradient; null for a solid colour, which an
    /// empty id or an id that no gradient has both give.
    const agg::svg::gradient* gradient = nullptr;
};

/// The paint of the path described by attr.
PathPaint path_paint(const agg::svg::path_renderer& store, const agg::svg::path_attributes& attr);

}  // namespace smith
