#include "shape_script/script_stream.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/number_format.h"

namespace smith {

ScriptStream::ScriptStream(script_output& out, std::string_view indent)
    : out_(out), indent_(indent), line_(indent) {}

ScriptStream& ScriptStream::text(std::string_view s) {
    line_ += s;
    pass_on_long_line();
    return *this;
}

ScriptStream& ScriptStream::number(double v) {
    if (fixed_) {
        append_fixed(line_, writable_number(v));
    } else {
        append_general(line_, writable_number(v));
    }
    pass_on_long_line();
    return *this;
}

ScriptStream& ScriptStream::integer(long long v) {
    char digits[24];
    line_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    pass_on_long_line();
    return *this;
}

ScriptStream& ScriptStream::list_number(double v) {
    if (!std::exchange(list_empty_, false)) line_ += ',';
    return number(v);
}

ScriptStream& ScriptStream::list_integer(long long v) {
    if (!std::exchange(list_empty_, false)) line_ += ',';
    return integer(v);
}

void ScriptStream::pass_on_long_line() {
    // A long line (one path of a million points is megabytes long) goes out
    // in parts, so it is never held whole.
    if (line_.size() >= 64 * 1024) {
        out_.put_text(line_);
        line_.clear();
    }
}

void ScriptStream::end_line() {
    out_.put_text(line_);
    out_.end_line();
    line_ = indent_;
}

void wide_stream_output::put_text(std::string_view text) {
    // Shape scripts are ASCII, so widening each byte is exact.
    out_ << std::wstring(text.begin(), text.end());
}

double writable_number(double v) {
    if (std::isnan(v)) return 0;
    if (std::isinf(v)) return std::copysign(std::numeric_limits<double>::max(), v);
    return v;
}

}  // namespace smith
