/*
 * Resolves text into embedding levels with FriBidi, and turns the levels of runs into their order
 * from left to right. Both functions work on input in logical order and keep no state between
 * calls.
 */
#include "text/bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace smith::text {

std::vector<unsigned char> embedding_levels(const std::u32string& text, bool right_to_left) {
    const std::size_t n = text.size();
    // Filled with the base level first, so the early return on failure already has a usable
    // result.
    std::vector<unsigned char> levels(n, right_to_left ? 1 : 0);
    if (n == 0) return levels;
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> found(n);
    const auto length = static_cast<FriBidiStrIndex>(n);
    fribidi_get_bidi_types(chars.data(), length, types.data());
    // Reads the types filled in just above, so the two calls must keep this order.
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    FriBidiParType base = right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base,
                                            found.data()) == 0)
        return levels;  // out of memory: the base direction throughout
    for (std::size_t i = 0; i < n; ++i) levels[i] = static_cast<unsigned char>(found[i]);
    return levels;
}

std::vector<std::size_t> visual_order(const std::vector<unsigned char>& run_levels) {
    std::vector<std::size_t> order(run_levels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (run_levels.empty()) return order;
    const unsigned char highest = *std::max_element(run_levels.begin(), run_levels.end());
    // Without an odd level this stays 255, above any even highest level, so the loop is skipped
    // and the order stays logical.
    unsigned char lowest_odd = 255;
    for (unsigned char l : run_levels)
        if (l % 2) lowest_odd = std::min(lowest_odd, l);
    // Levels 0 1 2 2 1 give 0 1 3 2 4 after level 2 and 0 4 2 3 1 after level 1: the inner pair,
    // reversed twice, reads forwards again.
    for (int level = highest; level >= lowest_odd && level > 0; --level) {
        for (std::size_t i = 0; i < order.size();) {
            // Levels are looked up through order because earlier passes have already moved the
            // runs.
            if (run_levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && run_levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            i = j;
        }
    }
    return order;
}

}  // namespace smith::text
