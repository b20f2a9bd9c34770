// A gradient as the shape writers write it, in the script forms (the argument
// list of beginGradientFill and lineGradientStyle) and in the compressed
// record. The path store and a resolved drawing each fill the same fields
// through their own adapter, which keeps the rules its writer has always
// followed; one writer per form spells the fields out.
#pragma once

#include <agg_color_rgba.h>
#include <agg_trans_affine.h>

#include <optional>
#include <string_view>
#include <vector>

#include "core/player_model.h"
#include "drawing/drawing.h"
#include "shape_script/record_writer.h"
#include "shape_script/script_stream.h"
#include "svg/gradient.h"

namespace smith {

struct gradient_field_stop {
    agg::rgba8 colour;
    int ratio = 0;  ///< 0 to 255 from an adapter
};

struct gradient_fields {
    bool radial = false;
    std::vector<gradient_field_stop> stops;
    agg::trans_affine matrix;               ///< the player's gradient box into the shape
    std::optional<gradient_spread> spread;  ///< none: written as nothing
    double focal_ratio = 0;
    /// The store's gradient id, which a refusal of the record names; none for
    /// a drawing's gradient, which has none.
    std::optional<std::string_view> id;
};

/// The fields of a gradient of the store: a stop's ratio is its offset x 255
/// truncated, a gradient of radius 0 has no focal point (its ratio is written
/// as 0), and a spread its reader never gives is written as nothing.
gradient_fields store_gradient_fields(const smith::svg::gradient& gradient);

/// The fields of a drawing's gradient: a stop's ratio is its offset in 255ths,
/// rounded.
gradient_fields drawing_gradient_fields(const drawn_gradient& gradient);

/// Writes type, colours, alphas, ratios, matrix, spread, "rgb" and focal
/// ratio, without the statement around them, each number in the stream's
/// notation but the alphas, which keep the short form.
void write_gradient_arguments(const gradient_fields& gradient, ScriptStream& out);

/// Writes the gradient's part of a record. Throws shape_script_error for more
/// than 255 stops or a value its field cannot hold.
void write_gradient_record(const gradient_fields& gradient, RecordWriter& out);

}  // namespace smith
