#include "apps/common/svg_conversion.h"

#include "svg/document_reader.h"

namespace smith {

void read_svg(const std::string& path, smith::svg::path_store& store) {
    smith::svg::document_reader reader(store);
    reader.parse(path.c_str());
    store.arrange_orientations();
}

std::string render_function_file(const smith::svg::path_store& store) {
    std::string bytes;
    write_shape_output(store, ShapeScriptForm::draw_function,
                       [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void write_shape_output(const smith::svg::path_store& store, ShapeScriptForm form,
                        const script_byte_sink& sink) {
    write_shape_script(store, form, sink);
    write_script_file_trailer(form, sink);
}

}  // namespace smith
