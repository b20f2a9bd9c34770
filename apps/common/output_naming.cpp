#include "apps/common/output_naming.h"

namespace smith {
namespace {

std::string final_component(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string output_stem(const std::string& input) {
    const std::string name = final_component(input);
    if (name == "." || name == "..") return name;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

std::string output_path_beside(const std::string& input) {
    const std::size_t slash = input.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : input.substr(0, slash + 1);
    return folder + output_stem(input) + ".txt";
}

std::string output_path_in(const std::string& folder, const std::string& input) {
    return join(folder, output_stem(input) + ".txt");
}

}  // namespace smith
