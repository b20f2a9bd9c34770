#include "apps/common/output_naming.h"

namespace smith {
namespace {

// Where the final name component starts.
std::size_t name_start(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

std::string output_stem(const std::string& input) {
    const std::string name = input.substr(name_start(input));
    return name.substr(0, name.rfind('.'));
}

std::string output_path_beside(const std::string& input) {
    return input.substr(0, name_start(input)) + output_stem(input) + ".txt";
}

std::string output_path_in(const std::string& folder, const std::string& input) {
    const std::string file = output_stem(input) + ".txt";
    if (folder.empty() || folder.back() == '/') return folder + file;
    return folder + "/" + file;
}

}  // namespace smith
