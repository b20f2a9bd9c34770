// The number rule: scan_decimal, c_atof and parse_number on any text.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "svg/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = smith::fuzz::c_text(data, size);
    double value = 0;
    std::size_t length = 0;
    const smith::svg::scan_result r = smith::svg::scan_decimal(text.c_str(), &value, &length);
    // A scanned number lies inside the text and is finite unless out of range.
    if (length > text.size()) __builtin_trap();
    if (r == smith::svg::scan_result::ok && !std::isfinite(value)) __builtin_trap();
    if (r == smith::svg::scan_result::none && length != 0) __builtin_trap();
    smith::svg::c_atof(text.c_str());
    smith::svg::parse_number(text.c_str());
    return 0;
}
