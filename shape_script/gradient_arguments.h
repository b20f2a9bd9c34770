// The argument list of beginGradientFill and lineGradientStyle.
#pragma once

#include "shape_script/script_stream.h"
#include "svg/gradient.h"

namespace smith {

/// Writes type, colours, alphas, ratios, matrix, spread, "rgb" and focal ratio,
/// without the statement around them, and switches out to fixed notation for
/// good (the alphas, built apart, keep the short form).
void write_gradient_arguments(const smith::svg::gradient& gradient, ScriptStream& out);

/// The focal ratio as written: a gradient of radius 0 has none (its box has no
/// size, so where the focal point lies cannot show), and it is written as 0.
double written_focal_ratio(const smith::svg::gradient& gradient);

/// The ratio of a stop: the integer part of offset x 255.
int stop_ratio(const smith::svg::GradientStop& stop);

}  // namespace smith
