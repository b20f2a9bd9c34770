// Writing an output file whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Writes bytes to a temporary file beside path and renames it into place once
/// everything was written and closed. On failure nothing is left behind, an
/// earlier file of that name is untouched, and error says why.
bool write_file_whole(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
