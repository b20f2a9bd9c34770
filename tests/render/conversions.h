// SVG drawings converted the way smith svg converts them, and previews of the
// results, for the tests that compare forms and renderers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "apps/common/svg_conversion.h"
#include "render/preview.h"

namespace smith::testing {

/// The bytes of the output file of svg_path in form.
inline std::string converted(const std::string& svg_path, ShapeScriptForm form) {
    std::string bytes;
    convert_svg(svg_path, {}, form, [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

/// The preview of a file's bytes on a transparent image of the given size.
inline render::image preview(std::string bytes, int width, int height) {
    render::view_options view;
    view.size = std::pair(width, height);
    return render::render_drawing(
        std::get<render::player_graphics>(render::read_document(std::move(bytes))), view);
}

/// The drawings the comparisons run on: the examples and our own.
inline std::vector<std::string> test_drawings() {
    std::vector<std::string> paths;
    for (const char* name :
         {"examples/drawing.svg", "examples/stroked.svg", "examples/triangle.svg",
          "tests/render/drawings/fills.svg", "tests/render/drawings/gradients.svg",
          "tests/render/drawings/strokes.svg"})
        paths.push_back(std::string(SMITH_SOURCE_DIR) + "/" + name);
    return paths;
}

}  // namespace smith::testing
