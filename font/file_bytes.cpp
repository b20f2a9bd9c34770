#include "font/file_bytes.h"

#include <fstream>

namespace smith {

std::optional<std::vector<unsigned char>> readFileBytes(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory opens for reading on Linux, so ask for a regular file.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0) return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length)) return std::nullopt;
    return bytes;
}

}  // namespace smith
