// The sample line: the sample text laid out with the loaded font at its size
// and styles, with the export's hinting mode and, when asked, its kerning,
// rasterised with anti-aliasing into a bitmap of at most 2048 by 2048 pixels.
// Nothing is kept between calls: every paint lays the line out again.
#pragma once

#include <string_view>

#include "canvas/canvas.h"
#include "font/font_source.h"
#include "font/glyph_styling.h"

namespace glyphsmith {

/// How the line is laid out: the dialog's kerning box and hinting list.
struct SampleOptions {
    bool kerning = false;
    smith::GlyphAdjustment mode = smith::GlyphAdjustment::Auto;
    /// The line drawn this many times its size: a line wider than the
    /// screen, drawn whole.
    double scale = 1;
};

/// The largest sample bitmap on either side, in pixels.
inline constexpr int kMaxSampleSide = 2048;

/// A bitmap's size in pixels.
struct SampleSize {
    int width = 0;
    int height = 0;

    bool operator==(const SampleSize&) const = default;
};

/// The line as black with coverage alpha (premultiplied), and where its top
/// left pixel lies relative to the layout origin.
struct SampleBitmap {
    smith::render::image pixels;
    int ox = 0;
    int oy = 0;
    /// The whole line's width, which the bitmap cuts at 2048 pixels.
    int line_width = 0;
};

/// Lays out, measures and renders the sample line. It keeps the memory of
/// its rasterisers and of the bitmap from one call to the next (a long line
/// at a large size takes megabytes of cells, which fresh pages would make
/// cost more than the drawing), never a result: every call lays the line
/// out again.
class SampleRenderer {
public:
    /// Adds the outlines of text to rasteriser, the first glyph's origin on
    /// the ascender line at (x0, y0), all of it scaled about the origin by
    /// the options' scale: each UTF-16 unit's outline at the pen,
    /// the pen moved on by the unit's advance, kerning (when on) applied
    /// from the previous unit. A unit without a glyph adds nothing and does
    /// not move the pen. Returns how many outlines with vertices were added.
    int LayOutSample(const smith::FontSource& font, std::u16string_view text,
                     const SampleOptions& options, smith::render::coverage& rasteriser, double x0,
                     double y0);

    /// The extent of the line's rasterised pixels, from the first pixel the
    /// rasteriser touched to the last, both included; each side clamped to
    /// 0..2048.
    SampleSize MeasureSample(const smith::FontSource& font, std::u16string_view text,
                             const SampleOptions& options);

    /// The line's bitmap, or null without a font, when no glyph has an
    /// outline, or when the line has no extent. It stays valid until the
    /// next call.
    const SampleBitmap* RenderSample(const smith::FontSource* font, std::u16string_view text,
                                     const SampleOptions& options);

private:
    smith::GlyphOutline outline_;
    smith::render::path path_;
    smith::render::coverage measured_;
    smith::render::coverage placed_;
    SampleBitmap bitmap_;
};

}  // namespace glyphsmith
