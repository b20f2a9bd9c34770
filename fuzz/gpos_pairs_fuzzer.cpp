// A GPOS table's bytes -> the pair-adjustment walk over every lookup, for
// every glyph below 512: reads stay inside the table and every reported pair
// is made of glyphs that were asked for.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

#include "font/gpos_pairs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<unsigned> lookups = [] {
        std::vector<unsigned> all(64);
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }();
    static const std::vector<std::uint32_t> glyphs = [] {
        std::vector<std::uint32_t> all(512);
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }();
    smith::collectGposPairs({data, size}, lookups, glyphs,
                            [](std::uint32_t left, std::uint32_t right) {
                                if (left >= glyphs.size() || right >= glyphs.size())
                                    __builtin_trap();
                            });
    return 0;
}
