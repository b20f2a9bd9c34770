// decomposeOutline on synthesised FreeType outlines: any points, tags and
// contour ends that FT_Outline_Check accepts, under one of a few matrices,
// then the path vectors and their texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "font/freetype_access.h"
#include "font/glyph_outline.h"
#include "font_data/path_vectors.h"

namespace {

// The matrices the exporter uses (identity, a move down by the ascender) and
// two that stretch and shear.
agg::trans_affine matrix(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return agg::trans_affine();
        case 1:
            return agg::trans_affine(1, 0, 0, 1, 0, in.ConsumeIntegralInRange(-4096, 4096));
        case 2:
            return agg::trans_affine(1e6, 0, 0, 1e6, 0, 0);
        default:
            return agg::trans_affine(1, 0.5, -0.25, 1, 3, -7);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const agg::trans_affine mtx = matrix(in);
    const bool wide = in.ConsumeBool();  // coordinates beyond what fonts hold

    std::vector<short> contours(in.ConsumeIntegralInRange(0, 16));
    for (short& c : contours) c = in.ConsumeIntegralInRange<short>(-2, 64);
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    while (points.size() < 64 && in.remaining_bytes() > 0) {
        const FT_Pos x = wide ? in.ConsumeIntegral<FT_Pos>() : in.ConsumeIntegral<std::int16_t>();
        const FT_Pos y = wide ? in.ConsumeIntegral<FT_Pos>() : in.ConsumeIntegral<std::int16_t>();
        points.push_back({x, y});
        tags.push_back(in.ConsumeIntegral<char>());
    }

    FT_Outline outline{};
    outline.n_contours = static_cast<short>(contours.size());
    outline.n_points = static_cast<short>(points.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    if (FT_Outline_Check(&outline) != 0) return 0;

    smith::GlyphOutline out;
    smith::decomposeOutline(outline, mtx, out);
    smith::formatPathVectors(out);
    return 0;
}
