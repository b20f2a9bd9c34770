// The number rules: core's scan_number and c_atof, and the SVG reader's
// parse_number, on any text.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/svg_scanner.h"
#include "fuzz/fuzz_input.h"
#include "svg/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = smith::fuzz::c_text(data, size);
    double value = 0;
    const smith::number_scan n = smith::scan_number(text, value);
    // A scanned number lies inside the text and is finite unless out of range.
    if (n.length > text.size()) __builtin_trap();
    if (n.length > 0 && n.in_range && !std::isfinite(value)) __builtin_trap();
    if (n.length == 0 && !n.in_range) __builtin_trap();
    smith::c_atof(text.c_str());
    smith::svg::parse_number(text.c_str());
    return 0;
}
