// The text of the two script forms. Statements are built one line at a time;
// each finished line goes to the output, so output reaches the file line by
// line. Numbers never pass through a stream's own formatting: its locale could
// change the decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shape_script/script_output.h"

namespace smith {

class ScriptStream {
public:
    /// Writes to out; every line starts with indent (a tab in the drawing function).
    explicit ScriptStream(script_output& out, std::string_view indent = {});

    /// Appends ASCII text to the current line.
    ScriptStream& text(std::string_view s);
    /// Appends a double in the current notation: six significant digits in the
    /// shortest form, or six decimals once fixed notation is on.
    ScriptStream& number(double v);
    /// Appends an integer in decimal.
    ScriptStream& integer(long long v);
    /// Starts a comma-separated list whose items list_number and list_integer
    /// append one at a time, so a long list is never held whole.
    void begin_list() { list_empty_ = true; }
    /// Appends a list item as number() writes it.
    ScriptStream& list_number(double v);
    /// Appends a list item as integer() writes it.
    ScriptStream& list_integer(long long v);
    /// Hands the current line to the output and ends it.
    void end_line();

    /// Fixed notation for every later number; there is no way back.
    void switch_to_fixed() { fixed_ = true; }
    bool fixed() const { return fixed_; }

private:
    void pass_on_long_line();

    script_output& out_;
    std::string indent_;
    std::string line_;
    bool fixed_ = false;
    bool list_empty_ = true;
};

/// v itself when finite; not-a-number gives 0 and an infinity the largest
/// double of its sign, so the player always reads a number literal.
double writable_number(double v);

}  // namespace smith
