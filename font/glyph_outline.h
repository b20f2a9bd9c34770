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
