// The one scanner of SVG's value grammars that every reader of SVG text
// shares: white space and commas, numbers, arc flags, and path data cut into
// commands. Nothing here consults the locale.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace smith {

/// Whether c is white space to SVG and CSS: space, tab, line feed, form feed, carriage return.
constexpr bool is_svg_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

/// Skips white space at the front of s.
void skip_spaces(std::string_view& s);

/// Skips white space, at most one comma, and white space again.
void skip_comma_spaces(std::string_view& s);

/// s without white space at either end.
std::string_view trim(std::string_view s);

/// How the text at the front of a scan reads as a number.
struct number_scan {
    std::size_t length = 0;  ///< the characters of the number; 0 when none starts there
    bool in_range = true;    ///< false beyond the range of doubles (the value is then infinite)
};

/// Reads the number at the front of text as SVG writes them: an optional
/// sign, digits with at most one full stop ("7.", ".5"), an optional
/// exponent with digits ("1e" is 1 and a letter); no infinities, not-a-numbers
/// or hexadecimal. value gets it correctly rounded (a tiny one becomes 0 or
/// subnormal), and is left alone when no number starts there.
number_scan scan_number(std::string_view text, double& value);

/// C's atof in the "C" locale, whatever the program's locale: 0 when nothing converts.
double c_atof(const char* text);

/// Reads a number in range at the front of s and advances s past it; false,
/// s unchanged, when none starts there or it is out of range.
bool take_number(std::string_view& s, double& value);

/// Where path data stops following the grammar, and why.
struct path_data_error {
    std::size_t offset = 0;  ///< of the offending character in the data
    std::string message;
};

/// Receives one command of path data with its arguments (none for Z, seven
/// for A, whose flags are 0 or 1). A command repeated without its letter
/// comes with the letter again, and the pairs after a move as L or l.
using path_command_sink = std::function<void(char letter, std::span<const double> arguments)>;

/// Cuts path data into commands, giving each to sink once all its arguments
/// are read, until the data ends or breaks the grammar; then the error, the
/// commands before it having been given.
std::optional<path_data_error> scan_path_data(std::string_view data, const path_command_sink& sink);

}  // namespace smith
