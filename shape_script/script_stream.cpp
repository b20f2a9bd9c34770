#include "shape_script/script_stream.h"

#include <cmath>
#include <limits>

#include "shape_script/number_format.h"

namespace smith {

ScriptStream::ScriptStream(std::wostream& out, std::string_view indent)
    : out_(out), indent_(indent), line_(indent) {}

ScriptStream& ScriptStream::text(std::string_view s) {
    line_ += s;
    return *this;
}

ScriptStream& ScriptStream::number(double v) {
    if (fixed_) {
        append_fixed(line_, writable_number(v));
    } else {
        append_general(line_, writable_number(v));
    }
    return *this;
}

ScriptStream& ScriptStream::integer(long long v) {
    line_ += std::to_string(v);
    return *this;
}

void ScriptStream::end_line() {
    // Shape scripts are ASCII, so widening each byte is exact.
    out_ << std::wstring(line_.begin(), line_.end()) << std::endl;
    line_ = indent_;
}

double writable_number(double v) {
    if (std::isnan(v)) return 0;
    if (std::isinf(v)) return std::copysign(std::numeric_limits<double>::max(), v);
    return v;
}

}  // namespace smith
