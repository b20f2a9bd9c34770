// One glyph's outline as drawing data: the vertex list that FreeType's outline
// is decomposed into, and the Biliscript path vectors built from it.
#pragma once

#include <agg_trans_affine.h>
#include <ft2build.h>
#include FT_OUTLINE_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace smith {

/// Role of one outline vertex.
enum class VertexKind : std::uint8_t { MoveTo, LineTo, Curve3, Curve4 };

/// One vertex in 1/64 pixel, x to the right and y downward.
struct OutlineVertex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    VertexKind kind = VertexKind::MoveTo;

    bool operator==(const OutlineVertex&) const = default;
};

/// Contours in order, each a MoveTo and its segments: LineTo for a line, two
/// Curve3 for a quadratic, three Curve4 for a cubic; closing edges are implicit.
struct GlyphOutline {
    std::vector<OutlineVertex> vertices;
};

/// Hands the contours of outline to path in pixels: move_to(x, y),
/// line_to(x, y), quad_to(cx, cy, x, y) and cubic_to(c1x, c1y, c2x, c2y, x, y),
/// and close() at the end of each contour when Path has it. A segment cut
/// short by the end of the list ends the walk.
template <class Path>
void walkGlyphOutline(const GlyphOutline& outline, Path& path) {
    constexpr bool closes = requires {
        path.close();
    };
    const auto& v = outline.vertices;
    const auto px = [](std::int32_t value) { return value / 64.0; };
    for (std::size_t i = 0; i < v.size();) {
        switch (v[i].kind) {
            case VertexKind::MoveTo:
                if constexpr (closes)
                    if (i > 0) path.close();
                path.move_to(px(v[i].x), px(v[i].y));
                i += 1;
                break;
            case VertexKind::LineTo:
                path.line_to(px(v[i].x), px(v[i].y));
                i += 1;
                break;
            case VertexKind::Curve3:  // control, end
                if (i + 1 >= v.size()) return;
                path.quad_to(px(v[i].x), px(v[i].y), px(v[i + 1].x), px(v[i + 1].y));
                i += 2;
                break;
            case VertexKind::Curve4:  // two controls, end
                if (i + 2 >= v.size()) return;
                path.cubic_to(px(v[i].x), px(v[i].y), px(v[i + 1].x), px(v[i + 1].y),
                              px(v[i + 2].x), px(v[i + 2].y));
                i += 3;
                break;
        }
    }
    if constexpr (closes)
        if (!v.empty()) path.close();
}

/// Appends the contours of a FreeType outline (26.6, y up) to out, flipped to
/// y down and mapped through mtx. False when a contour is malformed or a point
/// lands outside the 32-bit stored range; the vertices made before the fault
/// stay in out.
bool decomposeOutline(const FT_Outline& outline, const agg::trans_affine& mtx, GlyphOutline& out);

/// Appends drawPath commands (1 move, 2 line, 3 quadratic) and their
/// coordinates in pixels; each cubic becomes four quadratics.
void buildPathVectors(const GlyphOutline& outline, std::vector<std::int32_t>& commands,
                      std::vector<double>& coordinates);

/// Appends "$.toIntVector([...])" of the commands to out.
void appendIntVectorText(std::string& out, std::span<const std::int32_t> commands);

/// Appends "$.toNumberVector([...])" of the coordinates to out, six
/// significant digits each.
void appendNumberVectorText(std::string& out, std::span<const double> coordinates);

/// The two Biliscript texts of a glyph's path vectors.
struct PathTexts {
    std::u16string commands;     ///< "$.toIntVector([...])"
    std::u16string coordinates;  ///< "$.toNumberVector([...])"
};

/// The path vectors of outline written as Biliscript expressions, numbers with
/// six significant digits.
PathTexts formatPathVectors(const GlyphOutline& outline);

}  // namespace smith
