#include "apps/common/svg_conversion.h"

#include "apps/common/output_naming.h"
#include "svg/document_reader.h"

namespace smith {
namespace {

// The original converters' rules: the store with every polygon
// counter-clockwise. They have nothing to report.
svg_conversion_report convert_by_default(const std::string& input, ShapeScriptForm form,
                                         const script_byte_sink& sink) {
    smith::svg::path_store store;
    smith::svg::document_reader reader(store);
    reader.parse(input.c_str());
    store.arrange_orientations();
    write_shape_script(store, form, sink);
    write_script_file_trailer(form, sink);
    return {};
}

// The script forms are written a path at a time as the drawing is made.
svg_conversion_report convert_as_made(const std::string& input,
                                      const smith::faithful::faithful_options& options,
                                      ShapeScriptForm form, const script_byte_sink& sink) {
    svg_conversion_report report;
    const auto paths = [&](const path_taker& take) {
        const smith::faithful::path_sink each = [&take](drawn_path&& path) { take(path); };
        report.reading = smith::faithful::read_file_faithfully(input, options, &each).report;
    };
    write_drawing_script_as_made(form, smith::faithful::written_tolerance(options), paths, sink);
    write_script_file_trailer(form, sink);
    return report;
}

// The compressed form needs the whole drawing, and a strict conversion must
// know the report before it writes.
svg_conversion_report convert_faithfully(const std::string& input, const svg_conversion_mode& mode,
                                         ShapeScriptForm form, const script_byte_sink& sink) {
    if (!mode.strict && form != ShapeScriptForm::compressed_data)
        return convert_as_made(input, mode.options, form, sink);
    const smith::faithful::faithful_drawing reading =
        smith::faithful::read_file_faithfully(input, mode.options);
    svg_conversion_report report;
    report.reading = reading.report;
    report.refused = mode.strict && !report.empty();
    if (!report.refused) write_drawing_output(reading.picture, form, sink);
    return report;
}

// BAS text is written once every path is read, for the view box they share;
// the writer keeps them packed meanwhile, so the drawing is never held whole.
// What a strict conversion refuses for is known by then.
svg_conversion_report convert_to_bas(const std::string& input, const svg_conversion_mode& mode,
                                     bas::bas_placement placement, const script_byte_sink& sink) {
    svg_conversion_report report;
    bas::bas_writer writer(smith::faithful::written_tolerance(mode.options), true,
                           placement.gradient_step);
    const smith::faithful::path_sink each = [&](drawn_path&& path) {
        writer.add(path, report.writing);
    };
    const smith::faithful::faithful_drawing reading =
        smith::faithful::read_file_faithfully(input, mode.options, &each);
    if (placement.name.empty()) placement.name = bas::bas_name(output_stem(input));
    placement.page_width = reading.width;
    placement.page_height = reading.height;
    report.reading = reading.report;
    report.refused = mode.strict && !report.empty();
    if (!report.refused) writer.finish(placement, report.writing, sink);
    return report;
}

}  // namespace

bool svg_conversion_report::empty() const {
    return reading.empty() && writing.gradients == 0 && writing.even_odd == 0;
}

svg_conversion_report convert_svg(const std::string& input, const svg_conversion_mode& mode,
                                  ShapeScriptForm form, const script_byte_sink& sink) {
    if (mode.bas) return convert_to_bas(input, mode, *mode.bas, sink);
    if (mode.faithful) return convert_faithfully(input, mode, form, sink);
    return convert_by_default(input, form, sink);
}

void write_drawing_output(const drawing& picture, ShapeScriptForm form,
                          const script_byte_sink& sink) {
    write_drawing_script(picture, form, sink);
    write_script_file_trailer(form, sink);
}

std::string not_converted_line(const std::string& input, const svg_conversion_report& report) {
    const smith::faithful::faithful_report& r = report.reading;
    std::string counts;
    const auto count = [&counts](std::size_t n, const char* what) {
        if (n == 0) return;
        if (!counts.empty()) counts += ", ";
        counts += std::to_string(n) + " " + what;
    };
    count(r.colour_glyphs, "colour glyph");
    count(r.text_left_out, "text character left out");
    count(r.image, "image");
    count(r.foreign_object, "foreignObject");
    count(r.filter, "filter");
    count(r.too_deep, "nested too deeply");
    count(r.over_limit, "beyond the drawing's limit");
    count(report.writing.gradients, "gradient");
    count(report.writing.even_odd, "even-odd fill");
    std::string notes;
    const auto approximated = [&notes](std::size_t n, const char* what) {
        if (n == 0) return;
        notes += (notes.empty() ? "approximated: " : ", ") + std::to_string(n) + " " + what;
    };
    approximated(r.masks_approximated, "mask");
    approximated(r.patterns_approximated, "pattern");
    std::string fonts;
    for (const text::font_substitution& s : r.substitutions)
        fonts += (fonts.empty() ? "text: '" : ", '") + s.requested + "' set in " + s.used;
    std::string line;
    for (const std::string& part :
         {counts.empty() ? counts : "not converted: " + counts, notes, fonts})
        if (!part.empty()) line += (line.empty() ? "" : "; ") + part;
    return line.empty() ? line : input + ": " + line;
}

}  // namespace smith
