// A drawing as BAS text, the script of the video site's current advanced
// comments: every painted path one `def path` object, in painting order, all
// sharing one view box and width so that they overlay exactly, at the origin
// of one invisible `def text` parent that places, moves, fades or turns them
// together (the player lays a child out in its parent's box).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bas/subpaths.h"
#include "drawing/drawing.h"

namespace smith::bas {

/// A place or size on the player: its pixels, or with percent a share of the
/// stage's width (x, width) or height (y, height).
struct bas_length {
    double value = 0;
    bool percent = false;

    friend bool operator==(const bas_length&, const bas_length&) = default;
};

/// The whole drawing shown over time, played on its parent: nothing before
/// start, a fade in, a move from `from` to its place, the hold, a fade out.
/// Every object then lasts start + fade_in + hold + fade_out.
struct bas_animation {
    double start = 0;  ///< seconds, as all of these
    double fade_in = 0;
    double hold = 4;
    double fade_out = 0;
    std::optional<std::pair<bas_length, bas_length>> from;  ///< where the move starts
    double move_time = 1;

    friend bool operator==(const bas_animation&, const bas_animation&) = default;
};

struct bas_placement {
    std::string name;  ///< the parent's name (empty: "drawing"); its paths are NAME1, ...
    /// The view box's top-left corner on the stage; without one, the drawing
    /// is centred that way on a 16:9 stage.
    std::optional<bas_length> x, y;
    /// The view box's size on the stage, keeping its aspect (with both, as
    /// large as fits in both). Without either, as large as fits a 16:9 stage,
    /// or with drawn_size one pixel of the drawing one of a 640-wide stage.
    std::optional<bas_length> width, height;
    bool drawn_size = false;
    /// Given: every object lasts as long as it says, the parent plays it.
    std::optional<bas_animation> animation;
    /// The drawing's page in pixels, from (0, 0); the view box, which the
    /// player clips at, goes no further, as a browser clips at the page.
    /// 0: the box around everything drawn.
    double page_width = 0;
    double page_height = 0;

    friend bool operator==(const bas_placement&, const bas_placement&) = default;
};

/// What BAS could not say as the drawing says it.
struct bas_report {
    std::size_t gradients = 0;  ///< fills and lines written as their gradient's mean colour
    std::size_t even_odd = 0;   ///< even-odd fills whose crossing subpaths are filled non-zero
    /// Where the view box lies in the drawing, in pixels: left, top, right,
    /// bottom. The path data counts from its top-left corner.
    double view_box[4] = {0, 0, 0, 0};
    /// Where the view box lies on a 16:9 stage, in percentages of its width
    /// and height: left, top, right, bottom.
    double on_stage[4] = {0, 0, 0, 0};
    std::size_t size = 0;           ///< characters of the text written
    std::size_t unmerged_size = 0;  ///< characters it would take with no fills merged
};

/// Takes the BAS text piece by piece, in order.
using text_sink = std::function<void(std::string_view)>;

/// Writes BAS text a path at a time, for drawings too large to hold whole:
/// each path added becomes its shapes at once, consecutive fills of one
/// opaque colour merged where that draws the same, kept packed on the grid
/// (a large drawing's in a temporary file), and finish writes them when the
/// view box that every shape shares is known.
class bas_writer {
public:
    /// tolerance: how far written points may stray, in pixels; merge_fills:
    /// whether fills of one colour may become one path (not for text, whose
    /// glyphs are paths of their own).
    explicit bas_writer(double tolerance, bool merge_fills = true);
    ~bas_writer();
    bas_writer(const bas_writer&) = delete;
    bas_writer& operator=(const bas_writer&) = delete;

    /// Adds the next path in painting order; what BAS cannot say goes to report.
    void add(const drawn_path& path, bas_report& report);
    /// Writes the whole text to sink. Throws std::runtime_error when the
    /// packed shapes cannot be read back.
    void finish(const bas_placement& placement, bas_report& report, const text_sink& sink);

private:
    struct kept_shape;
    class spool;
    struct open_group;

    void pack_alone(const std::vector<subpath>& subpaths, open_group& group) const;
    void close_group();

    double tolerance_;
    bool merge_fills_;
    double step_;
    std::vector<kept_shape> shapes_;
    bounds covered_;
    std::unique_ptr<spool> packed_;
    std::unique_ptr<open_group> open_;  ///< the last shape, which the next may join
};

/// The BAS text of picture. Points are rounded within the drawing's
/// tolerance.
std::string write_bas(const drawing& picture, const bas_placement& placement, bas_report& report,
                      bool merge_fills = true);

/// A name BAS takes, made of text: letters, digits and underscores, never
/// starting with a digit nor one of BAS's own words.
std::string bas_name(std::string_view text);

}  // namespace smith::bas
