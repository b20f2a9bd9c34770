#include "apps/glyphsmith/sample.h"

#include <algorithm>
#include <optional>

#include "font/metrics.h"

namespace glyphsmith {
namespace {

using smith::FontSource;
using smith::render::coverage;

// The rasteriser's bounds are the first and the last pixel it touched, both
// included: the extent is one more than their difference.
int clamped_extent(int low, int high) {
    return std::clamp(high - low + 1, 0, kMaxSampleSide);
}

}  // namespace

int SampleRenderer::LayOutSample(const FontSource& font, std::u16string_view text,
                                 const SampleOptions& options, coverage& rasteriser, double x0,
                                 double y0) {
    double pen_x = x0, pen_y = font.ascender + y0;
    double base_x = pen_x, base_y = pen_y;
    bool has_previous = false;
    char16_t previous = 0;
    int added = 0;
    // One gatherer for the whole line: opening the face's tables per pair
    // costs more than the rest of a repaint.
    std::optional<smith::KerningGatherer> kerning;
    const agg::trans_affine scaled = agg::trans_affine_scaling(options.scale);
    if (options.kerning) kerning.emplace(font, text);
    for (const char16_t c : text) {
        if (kerning && has_previous) {
            const smith::KerningEntry shift = kerning->pairOf(previous, c);
            pen_x = base_x + shift.x;
            pen_y = base_y + shift.y;
        }
        outline_.vertices.clear();
        const agg::trans_affine at_pen(1, 0, 0, 1, pen_x, pen_y);
        if (font.loadGlyphOutline(c, at_pen, options.mode, outline_)) {
            pen_x += smith::glyphAdvances(font, c).hori;
            base_x = pen_x;
            base_y = pen_y;
            if (!outline_.vertices.empty()) {
                path_.clear();
                smith::walkGlyphOutline(outline_, path_);  // each contour closed
                rasteriser.add_fill(path_, scaled);
                ++added;
            }
        } else {
            base_x = pen_x;  // a kerning shift already made stays
            base_y = pen_y;
        }
        previous = c;
        has_previous = true;
    }
    return added;
}

SampleSize SampleRenderer::MeasureSample(const FontSource& font, std::u16string_view text,
                                         const SampleOptions& options) {
    measured_.reset();
    LayOutSample(font, text, options, measured_, 0, 0);
    const std::optional<smith::render::pixel_box> box = measured_.bounds();
    if (!box) return {};
    return {clamped_extent(box->x1, box->x2), clamped_extent(box->y1, box->y2)};
}

const SampleBitmap* SampleRenderer::RenderSample(const FontSource* font, std::u16string_view text,
                                                 const SampleOptions& options) {
    if (!font || !font->isOpen()) return nullptr;
    measured_.reset();
    if (LayOutSample(*font, text, options, measured_, 0, 0) == 0) return nullptr;
    const std::optional<smith::render::pixel_box> box = measured_.bounds();
    if (!box) return nullptr;
    const int w = clamped_extent(box->x1, box->x2);
    const int h = clamped_extent(box->y1, box->y2);
    if (w == 0 || h == 0) return nullptr;

    bitmap_.pixels.reset(w, h);
    bitmap_.ox = box->x1;
    bitmap_.oy = box->y1;
    bitmap_.line_width = box->x2 - box->x1 + 1;
    smith::render::canvas canvas(bitmap_.pixels);
    // Laid out again with the rasterised area's corner at the origin; what
    // lies beyond the bitmap is cut off before it is swept.
    placed_.reset();
    placed_.clip_to(canvas.box());
    LayOutSample(*font, text, options, placed_, -bitmap_.ox / options.scale,
                 -bitmap_.oy / options.scale);
    canvas.paint(placed_, agg::rgba8(0, 0, 0, 255));
    return &bitmap_;
}

}  // namespace glyphsmith
