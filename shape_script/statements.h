// The drawing statements of one path in the script forms: drawPath, the colour
// and fill-rule texts, and lineStyle.
#pragma once

#include <string>

#include "core/player_model.h"
#include "shape_script/script_stream.h"
#include "svg/path_store.h"

namespace smith {

/// "0xrrggbb" for an opaque colour, else "0xrrggbb, a" with a = alpha/255 to six
/// decimals and always a full stop.
std::string format_color(const agg::rgba8& color);

/// "0xrrggbb, a" whatever the alpha: the colour and alpha arguments of lineStyle.
std::string format_color_with_alpha(const agg::rgba8& color);

/// "\"evenOdd\"" when even_odd is set, else "\"nonZero\"".
const char* fill_rule_literal(bool even_odd);

/// The caps argument of lineStyle with its comma: "none" for butt caps,
/// "square", "round".
const char* cap_argument(line_cap cap);

/// The joints argument of lineStyle with its comma: "miter", "round",
/// "bevel"; SVG's miter-clip and arcs, which the player lacks, give "miter".
const char* join_argument(line_join join);

/// Writes the path's g.drawPath statement and its line break.
void write_draw_path(const smith::svg::path_store& store, const smith::svg::path_attributes& attr,
                     ScriptStream& out);

/// Writes the path's g.lineStyle statement and its line break.
void write_line_style(const smith::svg::path_attributes& attr, ScriptStream& out);

}  // namespace smith
