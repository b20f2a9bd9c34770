#include "apps/common/faithful_conversion.h"

namespace smith {

smith::faithful::faithful_drawing read_svg_faithfully(
    const std::string& path, const smith::faithful::faithful_options& options) {
    return smith::faithful::read_file_faithfully(path, options);
}

void write_faithful_output(const drawing& picture, ShapeScriptForm form,
                           const script_byte_sink& sink) {
    write_drawing_script(picture, form, sink);
    if (form == ShapeScriptForm::draw_function)
        sink("var shape = $.createShape({});\r\ndrawShape(shape.graphics);\r\n");
}

std::string not_converted_line(const std::string& input,
                               const smith::faithful::faithful_report& report) {
    if (report.empty()) return {};
    return input + ": not converted: " + report.describe();
}

}  // namespace smith
