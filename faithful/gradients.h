// Paints: solid colours, currentColor, and references to gradients, with
// everything SVG lets a gradient say (bounding-box or user-space units,
// gradientTransform, href inheritance of attributes and stops, spread
// methods, stop opacities, a focal point) turned into the player's gradient
// box. A reference that cannot be used falls back as SVG says.
#pragma once

#include <agg_trans_affine.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/drawing.h"
#include "faithful/geometry.h"
#include "faithful/style.h"
#include "faithful/xml_tree.h"

namespace smith::faithful {

/// What a paint is applied to.
struct paint_target {
    const agg::trans_affine& ctm;  ///< user space to output pixels
    double view_width;             ///< the viewport, for user-space percentages
    double view_height;
    /// The element's bounding box in user space, for bounding-box units.
    std::function<std::optional<box>()> bounds;
};

class paint_resolver {
public:
    /// ids maps each id to its first element.
    paint_resolver(const style_cascade& cascade,
                   const std::unordered_map<std::string_view, const xml_element*>& ids)
        : cascade_(cascade), ids_(ids) {}

    /// The paint with every opacity folded into its alphas; current is the
    /// element's color.
    drawn_paint resolve(const paint_value& paint, agg::rgba8 current, double opacity,
                        const paint_target& target);

    /// The element's style where it stands in the document, inherited from
    /// its ancestors (not from an element that refers to it).
    const computed_style& style_in_tree(const xml_element& e);

private:
    struct gradient_source {
        bool radial = false;
        std::unordered_map<std::string, std::string> attributes;  ///< along the href chain
        /// The element whose gradientTransform is used: its transform-origin
        /// goes with it.
        const xml_element* transformed = nullptr;
        std::vector<drawn_stop> stops;
    };

    const gradient_source& source_of(const xml_element& gradient);
    drawn_paint gradient_paint(const gradient_source& source, double opacity,
                               const paint_target& target);

    const style_cascade& cascade_;
    const std::unordered_map<std::string_view, const xml_element*>& ids_;
    std::unordered_map<const xml_element*, gradient_source> sources_;
    std::unordered_map<const xml_element*, computed_style> styles_;
};

}  // namespace smith::faithful
