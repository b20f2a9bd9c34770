#include "font_data/outline_store.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace smith {

namespace {

// Large enough that a block holds some hundred glyphs, small enough that the
// last one is not mostly empty.
constexpr std::size_t kBlockBytes = 256 * 1024;

bool fitsInt16(std::int32_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

template <class Int>
unsigned char* put(unsigned char* at, const OutlineVertex& v) {
    const Int x = static_cast<Int>(v.x);
    const Int y = static_cast<Int>(v.y);
    *at++ = static_cast<unsigned char>(v.kind);
    std::memcpy(at, &x, sizeof x);
    std::memcpy(at + sizeof x, &y, sizeof y);
    return at + 2 * sizeof x;
}

template <class Int>
const unsigned char* get(const unsigned char* at, OutlineVertex& v) {
    Int x;
    Int y;
    v.kind = static_cast<VertexKind>(*at++);
    std::memcpy(&x, at, sizeof x);
    std::memcpy(&y, at + sizeof x, sizeof y);
    v.x = x;
    v.y = y;
    return at + 2 * sizeof x;
}

}  // namespace

OutlineStore::Ref OutlineStore::add(std::span<const OutlineVertex> vertices) {
    const bool wide = std::any_of(vertices.begin(), vertices.end(), [](const OutlineVertex& v) {
        return !fitsInt16(v.x) || !fitsInt16(v.y);
    });
    const std::size_t bytes = vertices.size() * (wide ? 9 : 5);
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bytes) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockBytes, bytes));
    }
    std::vector<unsigned char>& block = blocks_.back();
    const Ref ref{static_cast<std::uint32_t>(blocks_.size() - 1),
                  static_cast<std::uint32_t>(block.size()),
                  static_cast<std::uint32_t>(vertices.size()), wide};
    block.resize(block.size() + bytes);
    unsigned char* at = block.data() + ref.offset;
    for (const OutlineVertex& v : vertices)
        at = wide ? put<std::int32_t>(at, v) : put<std::int16_t>(at, v);
    vertexCount_ += vertices.size();
    return ref;
}

void OutlineStore::read(const Ref& ref, std::vector<OutlineVertex>& out) const {
    out.resize(ref.count);
    if (ref.count == 0) return;
    const unsigned char* at = blocks_[ref.block].data() + ref.offset;
    for (OutlineVertex& v : out)
        at = ref.wide ? get<std::int32_t>(at, v) : get<std::int16_t>(at, v);
}

}  // namespace smith
