#include "apps/common/bas_conversion.h"

#include <string_view>
#include <utility>

#include "apps/common/output_naming.h"

namespace smith {

bas_conversion convert_svg_to_bas(const std::string& input,
                                  const smith::faithful::faithful_options& options,
                                  bas::bas_placement placement, const bas::text_sink& sink) {
    bas_conversion out;
    bas::bas_writer writer(smith::faithful::written_tolerance(options));
    const smith::faithful::path_sink each = [&](drawn_path&& path) {
        writer.add(path, out.writing);
    };
    const smith::faithful::faithful_drawing reading =
        smith::faithful::read_file_faithfully(input, options, &each);
    if (placement.name.empty()) placement.name = bas::bas_name(output_stem(input));
    placement.page_width = reading.width;
    placement.page_height = reading.height;
    writer.finish(placement, out.writing, sink);
    out.not_converted = bas_not_converted_line(input, reading.report, out.writing);
    return out;
}

bas_conversion convert_svg_to_bas(const std::string& input,
                                  const smith::faithful::faithful_options& options,
                                  bas::bas_placement placement) {
    std::string text;
    bas_conversion out = convert_svg_to_bas(input, options, std::move(placement),
                                            [&text](std::string_view piece) { text += piece; });
    out.text = std::move(text);
    return out;
}

std::string bas_not_converted_line(const std::string& input,
                                   const smith::faithful::faithful_report& reading,
                                   const bas::bas_report& writing) {
    std::string counts;
    const auto count = [&counts](std::size_t n, const char* what) {
        if (n == 0) return;
        if (!counts.empty()) counts += ", ";
        counts += std::to_string(n) + " " + what;
    };
    count(writing.gradients, "gradient");
    count(writing.even_odd, "even-odd fill");
    std::string said = reading.describe();
    if (!counts.empty()) {
        // The reading's line is its counts, then "; " and its notes, either
        // part possibly missing.
        const bool has_counts = !said.empty() && said[0] >= '0' && said[0] <= '9';
        const std::size_t notes = has_counts ? said.find("; ") : 0;
        if (!has_counts)
            said = said.empty() ? counts : counts + "; " + said;
        else if (notes == std::string::npos)
            said += ", " + counts;
        else
            said.insert(notes, ", " + counts);
    }
    return said.empty() ? std::string() : input + ": not converted: " + said;
}

}  // namespace smith
