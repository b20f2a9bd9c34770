// The Unicode bidirectional algorithm (FriBidi) over one text chunk: the
// embedding level of each character, and the visual order of runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace smith::text {

/// The embedding level of each character of text in a paragraph of the
/// given base direction: even left to right, odd right to left.
std::vector<unsigned char> embedding_levels(const std::u32string& text, bool right_to_left);

/// The order in which runs of these levels stand from left to right
/// (rule L2: every sequence at or above each odd level is reversed).
std::vector<std::size_t> visual_order(const std::vector<unsigned char>& run_levels);

}  // namespace smith::text
