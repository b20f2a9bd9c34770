// What `smith preview` draws: any file the smiths write, read back and
// painted as the player would paint it, into an image.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "canvas/canvas.h"
#include "render/bas_reader.h"
#include "render/font_data_reader.h"
#include "render/player_graphics.h"

namespace smith::render {

/// A file's content: a drawing (any of the three forms), replayed, font data
/// (either form), or a BAS comment.
using document = std::variant<player_graphics, font_data, bas_document>;

/// Reads a file of ours from its bytes, recognising its form by its first
/// statement; throws read_error, which names the line and column.
document read_document(std::string bytes);

struct view_options {
    double scale = 1;
    /// Width and height in pixels; without them the image is fitted.
    std::optional<std::pair<int, int>> size;
    /// Straight alpha; nothing leaves the image transparent.
    std::optional<agg::rgba8> background;
    /// BAS: the time into the comment, in seconds.
    double time = 0;
};

/// The drawing at the scale, the shape's origin at the image's top-left
/// corner. A fitted image reaches to the drawing's right and bottom edges:
/// what lies left of or above the origin is off the player's stage too.
/// Throws read_error, without a line and column, when the image would be too
/// large.
image render_drawing(const player_graphics& drawing, const view_options& view);

/// The BAS comment's path objects on the player's stage: the picture is the
/// stage, its size in pixels view.size or bas_stage_width by
/// bas_stage_height times view.scale, and percentages refer to it divided by
/// the scale; the comment as it stands at view.time. Throws as render_drawing does.
image render_bas(const bas_document& comment, const view_options& view);

/// text in the font's glyphs, each at the advance of the one before it plus
/// their kerning pair, filled black with the non-zero rule; a line feed starts
/// a new line one line height lower. Characters without a glyph are skipped
/// and added to missing. The text is placed two pixels in from the top-left
/// corner of a fitted image. Throws as render_drawing does.
image render_text(const font_data& font, std::u16string_view text, const view_options& view,
                  std::u16string& missing);

/// Every character of the font data, in the file's order, with a line feed
/// after every per_line of them.
std::u16string font_characters(const font_data& font, std::size_t per_line);

}  // namespace smith::render
