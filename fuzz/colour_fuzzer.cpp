// Colour texts on their own.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "svg/colours.h"
#include "svg/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = smith::fuzz::c_text(data, size);
    try {
        smith::svg::parse_color(text.c_str());
    } catch (const smith::svg::exception&) {
    }
    return 0;
}
