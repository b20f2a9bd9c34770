// One glyph's outline as drawing data: the vertex list that FreeType's outline
// is decomposed into (font/freetype_access.h), and the walk over it that
// every writer of outlines takes.
#pragma once

#include <cstddef>
#include <cstdint>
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

}  // namespace smith
