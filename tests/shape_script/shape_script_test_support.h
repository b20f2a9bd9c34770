// Running the writer into memory and splitting its text into lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <functional>

#include "shape_script/shape_script_drawings.h"
#include "shape_script/shape_script_writer.h"

namespace smith::testing {

/// The store built by build, then written in form; the text with '\n' line ends.
inline std::string written(const std::function<void(path_store&)>& build, ShapeScriptForm form) {
    path_store store;
    build(store);
    std::wostringstream out;
    ShapeScriptWriter::write(store, out, ShapeScriptOptions{form});
    const std::wstring text = out.str();
    return std::string(text.begin(), text.end());
}

/// text cut at every '\n'; a text that ends with '\n' has no empty last line.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace smith::testing
