// A drawing as BAS text, the script of the video site's current advanced
// comments: every painted path one `def path` object, in painting order, all
// sharing one view box, place and width so that they overlay exactly, under
// one invisible `def text` parent that moves, fades or turns them together.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bas/subpaths.h"
#include "drawing/drawing.h"

namespace smith::bas {

struct bas_placement {
    std::string name;     ///< the parent's name (empty: "drawing"); its paths are NAME1, ...
    std::string x = "0";  ///< the player's x of the view box: a number or "40%"
    std::string y = "0";
    std::string width = "100%";  ///< the view box's width on the player
    std::string duration;        ///< "4s", "500ms"; empty: the player's own (4 s)
    /// The drawing's page in pixels, from (0, 0); the view box, which the
    /// player clips at, goes no further, as a browser clips at the page.
    /// 0: the box around everything drawn.
    double page_width = 0;
    double page_height = 0;
};

/// What BAS could not say as the drawing says it.
struct bas_report {
    std::size_t gradients = 0;  ///< fills and lines written as their gradient's mean colour
    std::size_t even_odd = 0;   ///< even-odd fills whose crossing subpaths are filled non-zero
    /// Where the view box lies in the drawing, in pixels: left, top, right,
    /// bottom. The path data counts from its top-left corner.
    double view_box[4] = {0, 0, 0, 0};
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
