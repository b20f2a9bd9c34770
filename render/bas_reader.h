// Reading BAS, the site's animation script for today's player, as far as the
// preview draws it: the text and path objects a `def` defines, with their
// properties as they stand before any animation, and the `set` statements
// (with `then` and braces) on the comment's time line, their target defined
// before them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas.h"

namespace smith::render {

/// A position or size: player pixels, or a percentage of the player's width
/// (x, width) or height (y, height).
struct bas_length {
    double value = 0;
    bool percent = false;
};

/// The box of user units a path's data is drawn in.
struct bas_view_box {
    double x = 0, y = 0, width = 0, height = 0;
};

struct bas_object {
    enum class kind { text, path };
    kind type = kind::text;
    std::string name;
    /// The object this one is placed in, an index into bas_document::objects
    /// of an object defined before it.
    std::optional<std::size_t> parent;
    bas_length x, y;
    double scale = 1;
    double z_index = 0;
    double anchor_x = 0, anchor_y = 0;
    double alpha = 1;                ///< a path has none to define, but a `set` changes it
    double rotate_z = 0;             ///< degrees, clockwise on the stage
    std::optional<double> duration;  ///< seconds
    // A text's own properties.
    std::string content = "请输入内容";
    bas_length font_size{25, false};  ///< a percentage is of the stage's width
    // A path's own properties.
    path outline;
    std::optional<bas_view_box> view_box;
    std::optional<bas_length> width, height;
    std::uint32_t fill_colour = 0xFFFFFF;
    double fill_alpha = 1;
    double border_width = 0;
    std::uint32_t border_colour = 0;
    double border_alpha = 1;
};

/// The properties the preview plays.
enum class bas_animated { x, y, alpha, scale, rotate_z };

/// Where a `set` statement, or a group of them in braces, stands in a `then`
/// chain: its chain, its step in it, and where the group it is in stands.
struct bas_chain_place {
    std::size_t chain = 0;
    std::size_t step = 0;
    std::optional<std::size_t> outer;  ///< an index into bas_document::places
};

/// One `set` statement: its target's values at its end, reached linearly
/// from the values at its start.
struct bas_animation {
    std::size_t object = 0;  ///< an index into bas_document::objects
    double start = 0;        ///< seconds from the comment's start
    double length = 0;
    std::vector<std::pair<bas_animated, bas_length>> values;
    std::size_t place = 0;  ///< an index into bas_document::places
};

struct bas_document {
    /// In definition order.
    std::vector<bas_object> objects;
    /// In the order they are written.
    std::vector<bas_animation> animations;
    std::vector<bas_chain_place> places;
};

/// Reads BAS text (UTF-8); throws read_error, which names the line and column,
/// for anything malformed: an unterminated string, a value of no known type or
/// of the wrong type for its property, a missing brace, bad path data or view
/// box, a name defined twice, a parent or a `set` target not defined before,
/// an object kind other than text and path, a property the kind does not have.
bas_document read_bas(std::string_view text);

}  // namespace smith::render
