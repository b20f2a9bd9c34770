// Kerning from a face's GPOS table: the adjustment HarfBuzz's shaper applies
// to a pair of characters with only the kerning feature on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "font/font_source.h"

namespace smith {

/// Which kerning feature: 'kern' for horizontal text, 'vkrn' for vertical.
enum class KerningDirection { horizontal, vertical };

/// The GPOS kerning of one direction at the face's current variation
/// coordinates, in font units. Reads the face through the FontSource, which
/// must outlive it.
class GposKerning {
public:
    GposKerning(const FontSource& font, KerningDirection direction);
    ~GposKerning();
    GposKerning(const GposKerning&) = delete;
    GposKerning& operator=(const GposKerning&) = delete;

    /// True when the face's GPOS table has lookups for the feature.
    bool available() const;

    /// Calls pair(left, right) for the pairs of glyphs (sorted ascending,
    /// without repeats) that the feature's pair adjustments list; others
    /// cannot kern. A pair may come more than once.
    void collectPairs(std::span<const std::uint32_t> glyphs,
                      const std::function<void(std::uint32_t, std::uint32_t)>& pair) const;

    /// How much the shaper changes the first glyph's advance (x, or y upward
    /// for vertical text) when right follows left; 0 when the two do not
    /// shape as their own two glyphs (a composition, an ignorable character).
    std::int32_t adjustment(char16_t left, char16_t right) const;

private:
    struct Shaper;
    std::unique_ptr<Shaper> shaper_;
};

}  // namespace smith
