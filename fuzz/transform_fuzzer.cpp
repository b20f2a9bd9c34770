// Transform lists on their own.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "svg/exception.h"
#include "svg/transform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = smith::fuzz::c_text(data, size);
    try {
        agg::trans_affine m = smith::svg::parse_transform(text.c_str());
        m.invert();  // the matrix must be usable, whatever numbers it holds
    } catch (const smith::svg::exception&) {
    }
    return 0;
}
