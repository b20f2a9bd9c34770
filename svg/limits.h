// The limit that keeps the output of a document proportional to its size. No
// real drawing comes near it; a document that passes it is refused with
// exception.
#pragma once

namespace smith::svg {

/// Largest drawing: vertex entries of the store plus, for every path painted
/// with a gradient, that gradient's stops (the writer writes them out again
/// for each such path).
constexpr unsigned max_drawing_size = 1u << 22;

}  // namespace smith::svg
