// Our own reader of the compressed drawing data, written the way the player's
// decoder reads it, so the tests can prove the wire format: a record decodes
// into the same drawing calls that the script form writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace smith::testing {

struct DecodedColour {
    unsigned r = 0, g = 0, b = 0, a = 0;
};

struct DecodedLineStyle {
    int width = 0;  ///< 1/32 units
    DecodedColour colour;
    unsigned cap = 0;
    unsigned join = 0;
    int miter_limit = 0;  ///< 1/32 units
};

struct DecodedStop {
    DecodedColour colour;
    unsigned ratio = 0;
};

struct DecodedGradient {
    unsigned kind = 0;
    std::vector<DecodedStop> stops;
    float matrix[6] = {};
    unsigned spread = 0;
    int focal_ratio = 0;  ///< 1/32 units
};

struct DecodedPath {
    unsigned tag = 0;
    DecodedColour fill;
    std::optional<DecodedLineStyle> line_style;
    std::optional<DecodedGradient> gradient;
    std::vector<unsigned> commands;
    std::vector<int> coordinates;  ///< 1/32 units
    bool even_odd = false;
};

struct DecodedGraphics {
    unsigned path_count = 0;
    std::vector<DecodedPath> paths;
};

/// Parses an uncompressed record; nullopt when it is cut short, has bytes left
/// over, or its path count differs from the records that follow.
std::optional<DecodedGraphics> decode_graphics_data(const std::vector<unsigned char>& bytes);

/// Base64, inflate and parse of the writer's one line
/// "var compressedGraphicsData = '...';\n".
std::optional<DecodedGraphics> decode_compressed_line(const std::string& line);

/// One argument of a drawing call: a number, with how far off it may be from
/// the script's text, or a word (strings, "true", and "[" "]" around lists).
struct CallArgument {
    std::variant<double, std::string> value;
    double tolerance = 0;
};

struct DrawingCall {
    std::string name;  ///< "beginFill", "drawPath", ...
    std::vector<CallArgument> arguments;
};

/// The g.* calls that the player makes from a decoded record.
std::vector<DrawingCall> drawing_calls(const DecodedGraphics& graphics);

/// The g.* calls of a script-form text; a beginFill without an alpha gets 1.
std::vector<DrawingCall> script_calls(const std::string& script);

/// Empty when the calls agree within the tolerances, else what differs first.
std::string compare_calls(const std::vector<DrawingCall>& script,
                          const std::vector<DrawingCall>& decoded);

}  // namespace smith::testing
