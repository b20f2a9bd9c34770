// Gradient objects defined by linearGradient and radialGradient elements. The
// store owns them; fills and strokes reference them by id.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <map>
#include <string>
#include <vector>

#include "core/player_model.h"

namespace smith::svg {

struct GradientStop {
    double offset = 0;  ///< 0..1
    agg::rgba8 colour{0, 0, 0, 255};
};

class gradient {
public:
    virtual ~gradient() = default;
    /// Clamps offset to 0..1 and appends the stop.
    virtual void add_color(double offset, const agg::rgba8& colour);
    /// Computes type, matrix and focal ratio from the element's attributes and
    /// orders the stops; runs at the element's end tag.
    virtual void finalize() = 0;

    agg::trans_affine gradient_transform;
    std::vector<GradientStop> stops;
    agg::trans_affine matrix;
    double focal_ratio = 0;
    std::map<std::string, std::string> attributes;  ///< every other attribute, as written
    gradient_spread spread = gradient_spread::pad;
    int type = 0;  ///< 0 linear, 1 radial; set by finalize
    std::string id;
};

class linear_gradient : public gradient {
public:
    void finalize() override;
};

class radial_gradient : public gradient {
public:
    void finalize() override;
};

}  // namespace smith::svg
