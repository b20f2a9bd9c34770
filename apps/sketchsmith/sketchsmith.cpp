#include "apps/sketchsmith/sketchsmith.h"

#include <string>
#include <string_view>

#include "apps/common/command_line.h"
#include "apps/common/output_naming.h"
#include "platform/output_file.h"
#include "shape_script/shape_script_error.h"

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

constexpr std::string_view kSynopsis =
    "usage: sketchsmith [--faithful] [--language TAG] [FILE.svg]\n";

constexpr std::string_view kHelp =
    "\n"
    "Converts one SVG drawing into a Biliscript drawShape function and its call,\n"
    "written beside it as FILE.txt, then offers to open the result. Without\n"
    "FILE.svg it asks for the file.\n"
    "\n"
    "  --faithful  draw what the SVG shows: transforms, view boxes, use, style\n"
    "              sheets, fill and stroke both, gradients as SVG defines them\n"
    "  --language TAG\n"
    "              with --faithful: the language systemLanguage is matched\n"
    "              against (en unless given)\n"
    "  -h, --help  show this help\n";

int sketchsmith_usage_error(const std::string& message) {
    return smith::usage_error("sketchsmith", message, kSynopsis);
}

}  // namespace

int read_command_line(int argc, char** argv, run_options& options) {
    bool only_files = false, language_given = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!options.input.empty())
                return sketchsmith_usage_error("one file at a time, not '" + arg + "' too");
            options.input = arg;
        } else if (arg == "--") {
            only_files = true;
        } else if (smith::is_help_option(arg)) {
            return smith::print_help(kSynopsis, kHelp);
        } else if (arg == "--faithful") {
            options.mode.faithful = true;
        } else if (arg == "--language") {
            if (i + 1 >= argc) return sketchsmith_usage_error(arg + " needs a value");
            const std::string tag = argv[++i];
            if (!smith::is_language_tag(tag))
                return sketchsmith_usage_error(arg + " cannot take '" + tag + "'");
            options.mode.options.language = tag;
            language_given = true;
        } else {
            return sketchsmith_usage_error("unknown option '" + arg + "'");
        }
    }
    if (language_given && !options.mode.faithful)
        return sketchsmith_usage_error("--language needs --faithful");
    return -1;
}

int run(platform::ConsoleUi& ui, const run_options& options) {
    print_banner(ui);
    const std::string input =
        !options.input.empty()
            ? options.input
            : ui.choose_open_file({"选择你需要转换的矢量图片文件",
                                   "可缩放矢量图形 (Scalable Vector Graphics, *.SVG)", "*.svg"});
    if (input.empty()) return 0;

    const std::string output = smith::output_path_beside(input);
    std::string bytes;
    smith::svg_conversion_report report;
    try {
        report = smith::convert_svg(input, options.mode, smith::ShapeScriptForm::draw_function,
                                    [&bytes](std::string_view piece) { bytes += piece; });
    } catch (const smith::shape_script_error&) {
        fail(ui, "悲剧了！转换失败了！");
        return 0;
    } catch (...) {
        // The writer fails only as above; everything else is the reading.
        fail(ui, "悲剧了！无法正确解析矢量图！");
        return 0;
    }
    if (const std::string line = smith::not_converted_line(input, report); !line.empty())
        ui.print_line(line);

    std::string error;
    if (!platform::write_file_whole(output, bytes, error)) {
        fail(ui, "悲剧了！转换失败了！");
        return 0;
    }

    if (ui.ask_yes_no("信息", "成功了！结果存放在：'" + output + "'\n是否立即打开？"))
        ui.open_in_editor(output);
    return 0;
}

}  // namespace sketchsmith
