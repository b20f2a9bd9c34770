// The CSS reader: a style sheet and a declaration list from the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "faithful/css.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<smith::faithful::css_rule> rules;
    smith::faithful::parse_style_sheet(text, rules);
    smith::faithful::parse_declarations(text);
    return 0;
}
