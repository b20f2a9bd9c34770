#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "font_data/outline_store.h"

namespace smith {
namespace {

std::vector<OutlineVertex> outline(std::int32_t first, std::size_t count) {
    constexpr VertexKind kinds[] = {VertexKind::MoveTo, VertexKind::LineTo, VertexKind::Curve3,
                                    VertexKind::Curve4};
    std::vector<OutlineVertex> v;
    for (std::size_t i = 0; i < count; ++i)
        v.push_back({first + static_cast<std::int32_t>(i), first - static_cast<std::int32_t>(i),
                     kinds[i % 4]});
    return v;
}

// Whatever the coordinates, and however many outlines fill however many
// blocks, every outline reads back as it was added, also after later adds.
TEST(OutlineStoreTest, ReadGivesBackEveryOutline) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::vector<OutlineVertex>> outlines = {
        {},
        {{-32768, 32767, VertexKind::MoveTo}, {32767, -32768, VertexKind::Curve4}},
        {{32768, 0, VertexKind::MoveTo}},   // just too wide for 16 bits
        {{0, -32769, VertexKind::LineTo}},  // likewise
        {{kMin, kMax, VertexKind::MoveTo}, {kMax, kMin, VertexKind::Curve3}},
        outline(-20000, 30000),  // 16-bit, most of a block
        outline(100000, 40000),  // 32-bit, larger than a block
        outline(5, 3),
    };
    OutlineStore store;
    std::vector<OutlineStore::Ref> refs;
    for (int round = 0; round < 3; ++round)
        for (const auto& o : outlines) refs.push_back(store.add(o));
    EXPECT_EQ(store.vertexCount(), 3 * (2 + 1 + 1 + 2 + 30000 + 40000 + 3));

    std::vector<OutlineVertex> read = outline(7, 9);  // replaced, not appended to
    for (std::size_t i = 0; i < refs.size(); ++i) {
        store.read(refs[i], read);
        EXPECT_TRUE(read == outlines[i % outlines.size()]) << "outline " << i;
    }
}

}  // namespace
}  // namespace smith
