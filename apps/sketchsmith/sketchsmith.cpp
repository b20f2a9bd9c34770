#include "apps/sketchsmith/sketchsmith.h"

#include <string>

#include "apps/common/faithful_conversion.h"
#include "apps/common/output_naming.h"
#include "apps/common/svg_conversion.h"
#include "platform/output_file.h"

namespace sketchsmith {
namespace {

const char* const kRule =
    "-------------------------------------------------------------------------------";

void print_banner(platform::ConsoleUi& ui) {
    ui.print_line(kRule);
    ui.print_line("- Sketchsmith v1.0 (2013/02/14)");
    ui.print_line("- 把 SVG 矢量图转换成 Biliscript 的 drawShape 函数");
    ui.print_line(kRule);
}

void fail(platform::ConsoleUi& ui, const char* message) {
    ui.print_line(message);
    ui.pause();
}

}  // namespace

int run(platform::ConsoleUi& ui, bool faithful) {
    print_banner(ui);
    const std::string input =
        ui.choose_open_file({"选择你需要转换的矢量图片文件",
                             "可缩放矢量图形 (Scalable Vector Graphics, *.SVG)", "*.svg"});
    if (input.empty()) return 0;

    const std::string output = smith::output_path_beside(input);
    std::string bytes;
    std::string error;
    const auto collect = [&bytes](std::string_view piece) { bytes += piece; };
    smith::svg::path_store store;
    smith::faithful::faithful_drawing drawing;
    try {
        if (faithful)
            drawing = smith::read_svg_faithfully(input, {});
        else
            smith::read_svg(input, store);
    } catch (...) {
        fail(ui, "悲剧了！无法正确解析矢量图！");
        return 0;
    }
    if (faithful && !drawing.report.empty())
        ui.print_line(smith::not_converted_line(input, drawing.report));

    try {
        if (faithful)
            smith::write_faithful_output(drawing.picture, smith::ShapeScriptForm::draw_function,
                                         collect);
        else
            bytes = smith::render_function_file(store);
    } catch (...) {
        fail(ui, "悲剧了！转换失败了！");
        return 0;
    }
    if (!platform::write_file_whole(output, bytes, error)) {
        fail(ui, "悲剧了！转换失败了！");
        return 0;
    }

    if (ui.ask_yes_no("信息", "成功了！结果存放在：'" + output + "'\n是否立即打开？"))
        ui.open_in_editor(output);
    return 0;
}

}  // namespace sketchsmith
