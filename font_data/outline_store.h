// Glyph outlines kept between loading and writing in a compact form: a kind
// byte and two 16-bit coordinates per vertex when the whole outline fits them
// (as it does at any usual size), else two 32-bit ones, in blocks that never
// move. Holding a large character set's outlines this way touches fewer fresh
// pages than one OutlineVertex list that grows by copying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "font/glyph_outline.h"

namespace smith {

/// Append-only store of outlines; read gives back exactly what add was given.
class OutlineStore {
public:
    /// Where one outline was put.
    struct Ref {
        std::uint32_t block = 0;
        std::uint32_t offset = 0;  ///< bytes into the block
        std::uint32_t count = 0;   ///< vertices
        bool wide = false;         ///< 32-bit coordinates
    };

    /// Stores a copy of vertices.
    Ref add(std::span<const OutlineVertex> vertices);

    /// Replaces out with the vertices stored under ref.
    void read(const Ref& ref, std::vector<OutlineVertex>& out) const;

    /// Vertices stored so far.
    std::size_t vertexCount() const { return vertexCount_; }

private:
    std::vector<std::vector<unsigned char>> blocks_;
    std::size_t vertexCount_ = 0;
};

}  // namespace smith
