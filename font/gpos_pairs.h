// The glyph pairs that the pair-adjustment subtables of GPOS lookups can
// adjust. HarfBuzz gives the values; this walk only narrows the pairs asked:
// HarfBuzz's own glyph collection joins a lookup's first and second glyphs
// into one set, and every pair of that set is far more than the pairs listed.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace smith {

/// Calls pair(left, right) for the pairs of glyphs (both in glyphs, sorted
/// ascending without repeats) that a pair-adjustment subtable of these GPOS
/// lookups lists with a value that may not be zero: format 1 pair sets and
/// format 2 class pairs, also behind extension lookups. A pair may be reported
/// more than once; malformed parts of the table are skipped.
void collectGposPairs(std::span<const unsigned char> gpos, std::span<const unsigned> lookups,
                      std::span<const std::uint32_t> glyphs,
                      const std::function<void(std::uint32_t, std::uint32_t)>& pair);

}  // namespace smith
