// Whole-file reads for font bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace smith {

/// The whole content of a regular file; empty when it cannot be read.
std::optional<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path);

}  // namespace smith
