// Number texts shared by every output: the shape scripts and the font data.
// They never consult the process locale, so a full stop is always the decimal
// separator, and exponents carry at least three digits (1.23457e+006), the
// form the player-side scripts have always been given.
#pragma once

#include <string>

namespace smith {

/// Six significant digits in the shortest form, like printf's %g.
std::string format_general(double v);

/// Six decimals, like printf's %f.
std::string format_fixed(double v);

/// Appends format_general(v) to out without a temporary string.
void append_general(std::string& out, double v);

/// Appends format_fixed(v) to out without a temporary string.
void append_fixed(std::string& out, double v);

}  // namespace smith
