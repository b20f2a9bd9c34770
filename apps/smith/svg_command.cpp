// smith svg: converts SVG files into the files the desktop converters write.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/bas_conversion.h"
#include "apps/common/faithful_conversion.h"
#include "apps/common/output_naming.h"
#include "apps/common/svg_conversion.h"
#include "apps/smith/bas_options.h"
#include "apps/smith/command_line.h"
#include "apps/smith/commands.h"
#include "platform/output_file.h"

namespace smith {
namespace {

constexpr std::string_view kSynopsis =
    "usage: smith svg [--form script|function|compressed] [--faithful [--tolerance PX]\n"
    "                 [--size WxH | --scale S] [--strict]] [-o OUTPUT] FILE.svg...\n"
    "       smith svg --form bas [--x X] [--y Y] [--width W] [--duration T] [--name NAME]\n"
    "                 [--max-size N] [faithful options] [-o OUTPUT] FILE.svg...\n";

constexpr std::string_view kHelp =
    "\n"
    "Converts SVG drawings into Biliscript drawing scripts.\n"
    "\n"
    "  --form script      the plain drawing script (default)\n"
    "  --form function    the drawShape function and its call, as Sketchsmith writes it\n"
    "  --form compressed  one line of compressedGraphicsData\n"
    "  --form bas         def path objects for today's player (BAS), always read\n"
    "                     faithfully; the size is said on standard error\n"
    "  --faithful         draw what the SVG shows: transforms, view boxes, use, style\n"
    "                     sheets, fill and stroke both, gradients as SVG defines them\n"
    "  --tolerance PX     faithful: how far curves may stray, in pixels (default 0.1)\n"
    "  --size WxH         faithful: scale the drawing to fit inside W by H pixels\n"
    "  --scale S          faithful: scale the drawing by S\n"
    "  --strict           faithful: fail a file that has something the player cannot show\n"
    "  --x X              bas: the drawing's left edge on the player, a number or a\n"
    "                     percentage of its width (default 0)\n"
    "  --y Y              bas: the drawing's top edge, a number or a percentage (default 0)\n"
    "  --width W          bas: the drawing's width, a number or a percentage (default 100%)\n"
    "  --duration T       bas: how long it shows, in seconds or as 500ms (default 4s)\n"
    "  --name NAME        bas: the parent object's name (default: the file's name)\n"
    "  --max-size N       bas: fail a file whose text is longer than N characters\n"
    "  -o DIR             write every output into the existing folder DIR\n"
    "  -o FILE            write the one input's output to FILE\n"
    "  -o -               write to standard output\n"
    "  -h, --help         show this help\n"
    "Without -o each output is written beside its input, as FILE.txt.\n";

enum class Form { script, function, compressed, bas };

struct Options {
    Form form = Form::script;
    svg_conversion_mode mode;
    bas::bas_placement placement;
    std::size_t max_size = 0;  // 0: no limit
    std::string output;        // empty: beside each input
    std::vector<std::string> inputs;
};

int svg_usage_error(const std::string& message) {
    return usage_error("smith svg", message, kSynopsis);
}

bool parse_form(const std::string& text, Form& form) {
    if (text == "script")
        form = Form::script;
    else if (text == "function")
        form = Form::function;
    else if (text == "compressed")
        form = Form::compressed;
    else if (text == "bas")
        form = Form::bas;
    else
        return false;
    return true;
}

// A positive finite number, all of text, with a full stop whatever the locale.
bool parse_positive(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) && value > 0;
}

bool parse_faithful_value(const std::string& option, const std::string& text,
                          smith::faithful::faithful_options& o) {
    if (option == "--tolerance") return parse_positive(text, o.tolerance);
    if (option == "--scale") return parse_positive(text, o.scale);
    const std::size_t x = text.find('x');
    return x != std::string::npos && parse_positive(text.substr(0, x), o.fit_width) &&
           parse_positive(text.substr(x + 1), o.fit_height);
}

// Returns -1 when the options are usable, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
    bool only_files = false;
    std::string faithful_only;  // an option that means something in faithful mode only
    std::string bas_only;       // an option of the BAS form only
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if (is_help_option(arg)) {
            return print_help(kSynopsis, kHelp);
        } else if (arg == "--faithful") {
            options.mode.faithful = true;
        } else if (arg == "--strict") {
            options.mode.strict = true;
        } else if (arg == "--tolerance" || arg == "--size" || arg == "--scale") {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            if (!parse_faithful_value(arg, argv[++i], options.mode.options))
                return svg_usage_error(arg + " cannot take '" + argv[i] + "'");
            faithful_only = arg;
        } else if (is_bas_option(arg)) {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            if (!parse_bas_value(arg, argv[++i], options.placement, options.max_size))
                return svg_usage_error(arg + " cannot take '" + argv[i] + "'");
            bas_only = arg;
        } else if (arg == "--form" || arg == "-o") {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "-o")
                options.output = value;
            else if (!parse_form(value, options.form))
                return svg_usage_error("--form takes script, function, compressed or bas, not '" +
                                       value + "'");
        } else {
            return svg_usage_error("unknown option '" + arg + "'");
        }
    }
    if (options.inputs.empty()) return svg_usage_error("no input file");
    if (options.mode.strict) faithful_only = "--strict";
    // The BAS form is always read faithfully.
    if (options.form == Form::bas) options.mode.faithful = true;
    if (!faithful_only.empty() && !options.mode.faithful)
        return svg_usage_error(faithful_only + " needs --faithful");
    if (!bas_only.empty() && options.form != Form::bas)
        return svg_usage_error(bas_only + " needs --form bas");
    return -1;
}

ShapeScriptForm writer_form(Form form) {
    switch (form) {
        case Form::function:
            return ShapeScriptForm::draw_function;
        case Form::compressed:
            return ShapeScriptForm::compressed_data;
        case Form::script:
        case Form::bas:  // written by convert_to_bas
            break;
    }
    return ShapeScriptForm::script;
}

// Where input's output goes: beside it, into the -o folder, the -o file, or
// standard output ("-").
std::string output_for(const std::string& input, const Options& options, bool output_is_dir) {
    if (options.output.empty()) return output_path_beside(input);
    if (output_is_dir) return output_path_in(options.output, input);
    return options.output;
}

bool report_failure(const std::string& input, const std::exception& e) {
    std::string message = e.what();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    std::fprintf(stderr, "%s: %s\n", input.c_str(), message.c_str());
    return false;
}

// Writes one conversion's output bytes to the sink it is given.
using output_writer = std::function<void(const script_byte_sink&)>;

// Standard output gets the output only once all of it is written.
bool convert_to_stdout(const output_writer& write, const std::string& input) {
    std::string bytes;
    try {
        write([&bytes](std::string_view piece) { bytes += piece; });
    } catch (const std::exception& e) {
        return report_failure(input, e);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return std::fflush(stdout) == 0;
}

// A file gets the output piece by piece as it is written, so the text is never
// held whole; the file appears only once complete. The writer raises its
// errors before its first byte, so a failed conversion never makes a file.
bool convert_to_file(const output_writer& write, const std::string& input,
                     const std::string& output) {
    platform::whole_file_writer file(output);
    bool written = true;
    try {
        write([&](std::string_view piece) {
            if (written) written = file.write(piece);
        });
    } catch (const std::exception& e) {
        return report_failure(input, e);
    }
    if (!written || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", input.c_str(), output.c_str(),
                     file.error().c_str());
        return false;
    }
    return true;
}

bool convert(const std::string& input, const std::string& output, Form form) {
    smith::svg::path_store store;
    try {
        read_svg(input, store);
    } catch (const std::exception& e) {
        return report_failure(input, e);
    }
    const output_writer write = [&](const script_byte_sink& sink) {
        write_shape_output(store, writer_form(form), sink);
    };
    return output == "-" ? convert_to_stdout(write, input) : convert_to_file(write, input, output);
}

// The faithful mode: what the player cannot show is said on one line of
// standard error; with --strict such a file fails and no output is written.
// Without it, the output is written while the drawing is made.
bool convert_faithfully(const std::string& input, const std::string& output, Form form,
                        const svg_conversion_mode& mode) {
    const auto say = [&input](const smith::faithful::faithful_report& report) {
        const std::string line = not_converted_line(input, report);
        if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
        return line.empty();
    };
    if (!mode.strict) {
        smith::faithful::faithful_report report;
        const output_writer write = [&](const script_byte_sink& sink) {
            report = convert_svg_faithfully(input, mode.options, writer_form(form), sink);
        };
        const bool written =
            output == "-" ? convert_to_stdout(write, input) : convert_to_file(write, input, output);
        if (written) say(report);
        return written;
    }
    smith::faithful::faithful_drawing result;
    try {
        result = read_svg_faithfully(input, mode.options);
    } catch (const std::exception& e) {
        return report_failure(input, e);
    }
    if (!say(result.report)) return false;
    const output_writer write = [&](const script_byte_sink& sink) {
        write_faithful_output(result.picture, writer_form(form), sink);
    };
    return output == "-" ? convert_to_stdout(write, input) : convert_to_file(write, input, output);
}

// The BAS form: its size is said, and a text longer than --max-size is
// refused before anything is written. The text goes out as it is made.
bool convert_to_bas(const std::string& input, const std::string& output, const Options& options) {
    bas_output out(input, output, options.max_size, options.mode.strict);
    bas_conversion result;
    try {
        result = convert_svg_to_bas(input, options.mode.options, options.placement,
                                    [&out](std::string_view piece) { out.write(piece); });
    } catch (const std::exception& e) {
        return report_failure(input, e);
    }
    if (!result.not_converted.empty()) {
        std::fprintf(stderr, "%s\n", result.not_converted.c_str());
        if (options.mode.strict) return false;
    }
    return out.finish(merging_words(result.writing) + view_box_words(result.writing));
}

}  // namespace

int svg_command(int argc, char** argv) {
    Options options;
    if (const int status = parse_options(argc, argv, options); status >= 0) return status;

    std::error_code ec;
    const bool output_is_dir = options.output != "-" && !options.output.empty() &&
                               std::filesystem::is_directory(options.output, ec);
    if (!options.output.empty() && !output_is_dir && options.output != "-" &&
        options.inputs.size() > 1)
        return svg_usage_error("-o FILE takes one input; use an existing folder for several");

    bool all_converted = true;
    for (const std::string& input : options.inputs) {
        const std::string output = output_for(input, options, output_is_dir);
        const bool converted = options.form == Form::bas ? convert_to_bas(input, output, options)
                               : options.mode.faithful
                                   ? convert_faithfully(input, output, options.form, options.mode)
                                   : convert(input, output, options.form);
        if (!converted) all_converted = false;
    }
    return all_converted ? 0 : 1;
}

}  // namespace smith
