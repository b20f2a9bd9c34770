#include "shape_script/script_stream.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "shape_script/number_format.h"
#include "shape_script/shape_script_file.h"

namespace smith {

ScriptStream::ScriptStream(std::wostream& out, std::string_view indent)
    : out_(out),
      bytes_(dynamic_cast<script_bytes_buf*>(out.rdbuf())),
      indent_(indent),
      line_(indent) {}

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
    // A file-bytes buffer takes a long line (one path of a million points is
    // megabytes long) in parts, so the line is never held whole.
    if (line_.size() >= 64 * 1024 && bytes_ && out_.good()) {
        bytes_->put_text(line_);
        line_.clear();
    }
}

void ScriptStream::end_line() {
    if (bytes_ && out_.good()) {
        // A file-bytes buffer takes the narrow line as it is: the same bytes
        // without a wide copy of every line.
        bytes_->put_line(line_);
    } else {
        // Shape scripts are ASCII, so widening each byte is exact.
        out_ << std::wstring(line_.begin(), line_.end()) << std::endl;
    }
    line_ = indent_;
}

double writable_number(double v) {
    if (std::isnan(v)) return 0;
    if (std::isinf(v)) return std::copysign(std::numeric_limits<double>::max(), v);
    return v;
}

}  // namespace smith
