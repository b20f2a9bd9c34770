#include "apps/common/faithful_conversion.h"

namespace smith {

smith::faithful::faithful_drawing read_svg_faithfully(
    const std::string& path, const smith::faithful::faithful_options& options) {
    return smith::faithful::read_file_faithfully(path, options);
}

void write_faithful_output(const drawing& picture, ShapeScriptForm form,
                           const script_byte_sink& sink) {
    write_drawing_script(picture, form, sink);
    write_script_file_trailer(form, sink);
}

smith::faithful::faithful_report convert_svg_faithfully(
    const std::string& path, const smith::faithful::faithful_options& options, ShapeScriptForm form,
    const script_byte_sink& sink) {
    if (form == ShapeScriptForm::compressed_data) {
        const smith::faithful::faithful_drawing result = read_svg_faithfully(path, options);
        write_faithful_output(result.picture, form, sink);
        return result.report;
    }
    smith::faithful::faithful_report report;
    const auto paths = [&](const path_taker& take) {
        const smith::faithful::path_sink each = [&take](drawn_path&& path) { take(path); };
        report = smith::faithful::read_file_faithfully(path, options, &each).report;
    };
    write_drawing_script_as_made(form, smith::faithful::written_tolerance(options), paths, sink);
    write_script_file_trailer(form, sink);
    return report;
}

std::string not_converted_line(const std::string& input,
                               const smith::faithful::faithful_report& report) {
    if (report.empty()) return {};
    return input + ": not converted: " + report.describe();
}

}  // namespace smith
