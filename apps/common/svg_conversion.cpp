#include "apps/common/svg_conversion.h"

#include "shape_script/shape_script_file.h"
#include "svg/svg_parser.h"

namespace smith {

void read_svg(const std::string& path, agg::svg::path_renderer& store) {
    agg::svg::parser reader(store);
    reader.parse(path.c_str());
    store.arrange_orientations();
}

std::string render_shape_file(const agg::svg::path_renderer& store, ShapeScriptForm form) {
    return render_shape_script(store, form);
}

std::string render_function_file(const agg::svg::path_renderer& store) {
    return render_shape_script(store, ShapeScriptForm::draw_function) +
           "var shape = $.createShape({});\r\ndrawShape(shape.graphics);\r\n";
}

}  // namespace smith
