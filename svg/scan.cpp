#include "svg/scan.h"

#include <cstring>

#include "core/svg_scanner.h"

namespace smith::svg {

double parse_number(const char* text) {
    text = skip_blanks(text);
    const double v = c_atof(text);
    const std::size_t len = std::strlen(text);
    return len > 0 && text[len - 1] == '%' ? v / 100 : v;
}

}  // namespace smith::svg
