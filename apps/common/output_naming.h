// How the SVG dialog names its outputs: the input's final name component
// without its extension, followed by ".txt".
#pragma once

#include <string>

namespace smith {

/// The input's final name component without its extension; "." and ".." are
/// their own stem, and a name that is only an extension (".svg") keeps it, so
/// its output is not an unnamed ".txt".
std::string output_stem(const std::string& input);

/// The output beside the input, in the input's folder.
std::string output_path_beside(const std::string& input);

/// The output in folder.
std::string output_path_in(const std::string& folder, const std::string& input);

}  // namespace smith
