#include "font/gpos_pairs.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace smith {

namespace {

// Part of the table, read big-endian; a read past its end gives 0, so that a
// count or offset cut off by the end of the table asks for nothing.
class TableView {
public:
    TableView() = default;
    explicit TableView(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::uint16_t u16(std::size_t at) const {
        if (at >= bytes_.size() || bytes_.size() - at < 2) return 0;
        return static_cast<std::uint16_t>(bytes_[at] << 8 | bytes_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
    }
    /// The view from offset on; empty past the end.
    TableView from(std::size_t offset) const {
        return offset < bytes_.size() ? TableView(bytes_.subspan(offset)) : TableView();
    }
    bool holds(std::size_t at, std::size_t size) const {
        return at <= bytes_.size() && size <= bytes_.size() - at;
    }
    /// How many 16-bit entries of an array at at the view holds, at most count.
    unsigned entries(std::size_t at, unsigned count) const {
        if (at >= bytes_.size()) return 0;
        return static_cast<unsigned>(std::min<std::size_t>(count, (bytes_.size() - at) / 2));
    }
    /// True when the size bytes at at are all zero (or not there at all).
    bool zero(std::size_t at, std::size_t size) const {
        if (!holds(at, size)) return true;
        const auto part = bytes_.subspan(at, size);
        return std::all_of(part.begin(), part.end(), [](unsigned char b) { return b == 0; });
    }

private:
    std::span<const unsigned char> bytes_;
};

// Coverage index of a glyph (formats 1 and 2, binary search as shapers do).
std::optional<std::uint32_t> coverageIndex(const TableView& coverage, std::uint32_t glyph) {
    const unsigned count = coverage.u16(2);
    if (coverage.u16(0) == 1) {
        unsigned lo = 0, hi = count;
        while (lo < hi) {
            const unsigned mid = (lo + hi) / 2;
            const std::uint16_t g = coverage.u16(4 + 2 * mid);
            if (g == glyph) return mid;
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid;
        }
    } else if (coverage.u16(0) == 2) {
        unsigned lo = 0, hi = count;
        while (lo < hi) {
            const unsigned mid = (lo + hi) / 2;
            const std::size_t range = 4 + 6 * mid;
            if (glyph < coverage.u16(range))
                hi = mid;
            else if (glyph > coverage.u16(range + 2))
                lo = mid + 1;
            else
                return coverage.u16(range + 4) + (glyph - coverage.u16(range));
        }
    }
    return std::nullopt;
}

// Class of a glyph (formats 1 and 2); 0 for a glyph the definition omits.
unsigned glyphClass(const TableView& classes, std::uint32_t glyph) {
    if (classes.u16(0) == 1) {
        const std::uint32_t start = classes.u16(2);
        if (glyph >= start && glyph - start < classes.u16(4))
            return classes.u16(6 + 2 * (glyph - start));
    } else if (classes.u16(0) == 2) {
        unsigned lo = 0, hi = classes.u16(2);
        while (lo < hi) {
            const unsigned mid = (lo + hi) / 2;
            const std::size_t range = 4 + 6 * mid;
            if (glyph < classes.u16(range))
                hi = mid;
            else if (glyph > classes.u16(range + 2))
                lo = mid + 1;
            else
                return classes.u16(range + 4);
        }
    }
    return 0;
}

// Bytes of a value record of this format: two per field set in its low byte.
std::size_t valueRecordSize(std::uint16_t format) {
    return 2 * static_cast<std::size_t>(std::popcount(static_cast<unsigned>(format & 0xFF)));
}

using PairCallback = std::function<void(std::uint32_t, std::uint32_t)>;

// Format 1: a set of (second glyph, values) records for each covered glyph.
void glyphPairs(const TableView& sub, std::span<const std::uint32_t> glyphs,
                const PairCallback& pair) {
    const TableView coverage = sub.from(sub.u16(2));
    const std::size_t values = valueRecordSize(sub.u16(4)) + valueRecordSize(sub.u16(6));
    const std::size_t recordSize = 2 + values;
    const unsigned setCount = sub.entries(10, sub.u16(8));
    for (const std::uint32_t left : glyphs) {
        const std::optional<std::uint32_t> index = coverageIndex(coverage, left);
        if (!index || *index >= setCount) continue;
        const TableView set = sub.from(sub.u16(10 + 2 * *index));
        const unsigned records = set.u16(0);
        for (unsigned r = 0; r < records && set.holds(2 + r * recordSize, recordSize); ++r) {
            const std::size_t record = 2 + r * recordSize;
            const std::uint32_t right = set.u16(record);
            if (set.zero(record + 2, values)) continue;
            if (std::binary_search(glyphs.begin(), glyphs.end(), right)) pair(left, right);
        }
    }
}

// Format 2: values for each pair of a first-glyph class and a second-glyph
// class. Class 0 of the second definition holds every glyph it omits.
void classPairs(const TableView& sub, std::span<const std::uint32_t> glyphs,
                const PairCallback& pair) {
    const TableView coverage = sub.from(sub.u16(2));
    const std::size_t values = valueRecordSize(sub.u16(4)) + valueRecordSize(sub.u16(6));
    const TableView classDef1 = sub.from(sub.u16(8));
    const TableView classDef2 = sub.from(sub.u16(10));
    const unsigned class1Count = sub.u16(12);
    const unsigned class2Count = sub.u16(14);
    if (values == 0 || !sub.holds(16, std::size_t{class1Count} * class2Count * values)) return;

    std::vector<std::vector<std::uint32_t>> byClass2(class2Count);
    for (const std::uint32_t g : glyphs) {
        const unsigned c = glyphClass(classDef2, g);
        if (c < class2Count) byClass2[c].push_back(g);
    }
    for (const std::uint32_t left : glyphs) {
        if (!coverageIndex(coverage, left)) continue;
        const unsigned c1 = glyphClass(classDef1, left);
        if (c1 >= class1Count) continue;
        const std::size_t row = 16 + std::size_t{c1} * class2Count * values;
        for (unsigned c2 = 0; c2 < class2Count; ++c2) {
            if (sub.zero(row + c2 * values, values)) continue;
            for (const std::uint32_t right : byClass2[c2]) pair(left, right);
        }
    }
}

constexpr std::uint16_t kPairAdjustment = 2;
constexpr std::uint16_t kExtension = 9;

}  // namespace

void collectGposPairs(std::span<const unsigned char> gpos, std::span<const unsigned> lookups,
                      std::span<const std::uint32_t> glyphs, const PairCallback& pair) {
    const TableView table(gpos);
    if (table.u16(0) != 1) return;
    const TableView lookupList = table.from(table.u16(8));
    // Counts are cut to the offsets the table holds, so that a count beyond
    // the table's end cannot make the walk read offsets of 0 many times.
    const unsigned lookupCount = lookupList.entries(2, lookupList.u16(0));
    for (const unsigned index : lookups) {
        if (index >= lookupCount) continue;
        const TableView lookup = lookupList.from(lookupList.u16(2 + 2 * index));
        const std::uint16_t type = lookup.u16(0);
        const unsigned subtables = lookup.entries(6, lookup.u16(4));
        for (unsigned s = 0; s < subtables; ++s) {
            TableView sub = lookup.from(lookup.u16(6 + 2 * s));
            if (type == kExtension) {
                if (sub.u16(0) != 1 || sub.u16(2) != kPairAdjustment) continue;
                sub = sub.from(sub.u32(4));
            } else if (type != kPairAdjustment) {
                break;
            }
            if (sub.u16(0) == 1)
                glyphPairs(sub, glyphs, pair);
            else if (sub.u16(0) == 2)
                classPairs(sub, glyphs, pair);
        }
    }
}

}  // namespace smith
