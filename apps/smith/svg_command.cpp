// smith svg: converts SVG files into the files the desktop converters write.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/command_line.h"
#include "apps/common/output_naming.h"
#include "apps/common/svg_conversion.h"
#include "apps/smith/bas_options.h"
#include "apps/smith/commands.h"
#include "platform/output_file.h"

namespace smith {
namespace {

// Turns a command line into conversions, one input at a time. parse_options fills an Options, or
// gives the exit status to leave with, and svg_command then works out what -o means and picks one
// of three routes: a file, standard output or the BAS text. Each route hands convert_svg a
// callback that receives the text in pieces, and gets back a report of what the output cannot
// show. An exception or a refused report fails that input alone; the inputs after it are still
// converted, and the exit status tells whether one failed.
constexpr std::string_view kSynopsis =
    "usage: smith svg [--form script|function|compressed] [--faithful [--tolerance PX]\n"
    "                 [--size WxH | --scale S] [--language TAG] [--strict] [--font-dir DIR]\n"
    "                 [--font-map FAMILY=FILE]...] [-o OUTPUT] FILE.svg...\n"
    "       smith svg --form bas [--x X] [--y Y] [--width W] [--height H] [--start T]\n"
    "                 [--fade-in T] [--from X,Y [--move-time T]] [--fade-out T] [--duration T]\n"
    "                 [--name NAME] [--gradient-step N] [--max-size N] [faithful options]\n"
    "                 [-o OUTPUT] FILE.svg...\n";

// The defaults quoted here are plain text. The default form, for one, is set in Options, so a
// change there has to be repeated here by hand.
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
    "  --language TAG     faithful: the language systemLanguage is matched against\n"
    "                     (default en)\n"
    "  --strict           faithful: fail a file that has something the player cannot show\n"
    "  --font-dir DIR     faithful: text's fonts are looked up in DIR first\n"
    "  --font-map FAMILY=FILE  faithful: set the family FAMILY in the font file FILE\n"
    "                     (repeatable)\n"
    "  --x X              bas: the drawing's left edge on the player, a number of its\n"
    "                     pixels or a percentage of its width (default: centred)\n"
    "  --y Y              bas: the drawing's top edge, a number or a percentage of the\n"
    "                     player's height (default: centred)\n"
    "  --width W          bas: the drawing's width, a number or a percentage, keeping its\n"
    "                     aspect (default: as large as fits a 16:9 player)\n"
    "  --height H         bas: the drawing's height, the same; with --width, as large as\n"
    "                     fits both\n"
    "  --start T          bas: show nothing for the first T seconds (or 500ms)\n"
    "  --fade-in T        bas: fade the drawing in over T\n"
    "  --from X,Y         bas: move the drawing to its place from X,Y (as --x and --y)\n"
    "  --move-time T      bas: how long that move takes (default 1s)\n"
    "  --fade-out T       bas: fade the drawing out over T at the end\n"
    "  --duration T       bas: how long the drawing holds between the fades (default 4s);\n"
    "                     with any of these, every object lasts start + fade-in +\n"
    "                     duration + fade-out\n"
    "  --name NAME        bas: the parent object's name (default: the file's name)\n"
    "  --gradient-step N  bas: gradients become bands of solid colour whose neighbours\n"
    "                     differ by at most N of 255 in any channel (default 4); 0\n"
    "                     paints each gradient as its mean colour\n"
    "  --max-size N       bas: a text longer than N characters is written again with\n"
    "                     fewer gradient bands, then within a coarser tolerance, up\n"
    "                     to a pixel of the player; if still longer, the file fails\n"
    "  -o DIR             write every output into the existing folder DIR\n"
    "  -o FILE            write the one input's output to FILE\n"
    "  -o -               write to standard output\n"
    "  -h, --help         show this help\n"
    "Without -o each output is written beside its input, as FILE.txt.\n";

enum class Form { script, function, compressed, bas };

// placement is filled while options are read and reaches the converter only when parse_options
// copies it into mode.bas, which happens for the BAS form alone.
struct Options {
    Form form = Form::script;
    svg_conversion_mode mode;
    bas::bas_placement placement;
    std::size_t max_size = 0;  // 0: no limit
    std::string output;        // empty: beside each input
    std::vector<std::string> inputs;
};

// svg_command takes a negative status as leave to go on, so what is returned here has to be zero
// or more to stop the run.
int svg_usage_error(const std::string& message) {
    return usage_error("smith svg", message, kSynopsis);
}

// Names match exactly, case included. An unknown name leaves form as it was, and the caller
// reports it.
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
    // from_chars stops at the first character it cannot use, so comparing ptr with end is what
    // refuses "2px" or "3 ". It also accepts "inf" and "nan", hence the isfinite test. For "-1"
    // the value is stored and then refused by the sign test, so a caller must not use value after
    // false.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) && value > 0;
}

// Takes the six options that parse_options sends here. Anything not matched by name is read as
// --size at the end, so an option added to the caller's list needs its own branch here.
bool parse_faithful_value(const std::string& option, const std::string& text,
                          smith::faithful::faithful_options& o) {
    if (option == "--font-dir") {
        o.fonts.font_dirs.push_back(text);
        return !text.empty();
    }
    if (option == "--font-map") {
        // Splits at the first equals sign, so "Serif=a=b.ttf" sets the family "Serif" in the file
        // "a=b.ttf". An empty family or an empty file name is refused.
        const std::size_t equals = text.find('=');
        if (equals == 0 || equals == std::string::npos || equals + 1 == text.size()) return false;
        // Entries are appended in command-line order, and a family given twice is kept twice.
        o.fonts.font_map.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        return true;
    }
    if (option == "--tolerance") return parse_positive(text, o.tolerance);
    if (option == "--scale") return parse_positive(text, o.scale);
    if (option == "--language") {
        // Checked before it is stored, so a refused tag leaves the earlier language in place.
        if (!smith::is_language_tag(text)) return false;
        o.language = text;
        return true;
    }
    // "640x480" splits at index 3 into 640 and 480. "640x" fails on its empty height, and
    // "640x480x2" fails because "480x2" is not wholly a number. The npos test has to come first:
    // npos + 1 wraps to 0, so a bare "640" would otherwise be read as both width and height.
    const std::size_t x = text.find('x');
    return x != std::string::npos && parse_positive(text.substr(0, x), o.fit_width) &&
           parse_positive(text.substr(x + 1), o.fit_height);
}

// Returns -1 when the options are usable, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
    bool only_files = false;
    // Both strings keep the last such option seen, to name it in the message. They are judged
    // after the loop, since --faithful or --form may come later on the line than the options that
    // depend on them.
    std::string faithful_only;  // an option that means something in faithful mode only
    std::string bas_only;       // an option of the BAS form only
    // Starts at 0, so argv must hold only the arguments after the command's name.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested before the options, so that after "--" even a name like "-a.svg" is an input. A
        // lone "-" and an empty argument count as inputs too; the "-" of "-o -" does not get here,
        // as the -o branch consumes it.
        if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
            options.inputs.push_back(arg);
        } else if (arg == "--") {
            only_files = true;
        } else if (is_help_option(arg)) {
            // Help ends the parsing at once: whatever follows it is not looked at, while a mistake
            // before it has already been reported.
            return print_help(kSynopsis, kHelp);
        } else if (arg == "--faithful") {
            options.mode.faithful = true;
        } else if (arg == "--strict") {
            options.mode.strict = true;
        } else if (arg == "--tolerance" || arg == "--size" || arg == "--scale" ||
                   arg == "--language" || arg == "--font-dir" || arg == "--font-map") {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            // ++i consumes the value, so one that begins with a dash is not taken for an option.
            // The message below can print argv[i] because i already stands on the value.
            if (!parse_faithful_value(arg, argv[++i], options.mode.options))
                return svg_usage_error(arg + " cannot take '" + argv[i] + "'");
            faithful_only = arg;
        } else if (is_bas_option(arg)) {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            // --max-size goes to max_size, apart from the placement, because it steers how
            // convert_to_bas works and not where the drawing sits.
            if (!parse_bas_value(arg, argv[++i], options.placement, options.max_size))
                return svg_usage_error(arg + " cannot take '" + argv[i] + "'");
            bas_only = arg;
        } else if (arg == "--form" || arg == "-o") {
            if (i + 1 >= argc) return svg_usage_error(arg + " needs a value");
            const std::string value = argv[++i];
            // A repeated -o or --form replaces the earlier one. An empty -o value is the same as
            // giving none.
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
    // Set after the loop, so --strict is the one named when other faithful options were given as
    // well.
    if (options.mode.strict) faithful_only = "--strict";
    // The BAS form is always read faithfully.
    if (options.form == Form::bas) {
        // Has to come before the check on faithful_only, so that "--form bas --tolerance 0.5"
        // passes without --faithful.
        options.mode.faithful = true;
        // Copied once all arguments are read, so --form bas may stand before or after the
        // placement options. convert_to_bas_within dereferences mode.bas and relies on this.
        options.mode.bas = options.placement;
    }
    if (!faithful_only.empty() && !options.mode.faithful)
        return svg_usage_error(faithful_only + " needs --faithful");
    if (!bas_only.empty() && options.form != Form::bas)
        return svg_usage_error(bas_only + " needs --form bas");
    return -1;
}

// Form::bas does arrive here, from convert_to_bas_within by way of convert_into_memory. Without a
// default case, compilers can warn when a new Form is not handled.
ShapeScriptForm writer_form(Form form) {
    switch (form) {
        case Form::function:
            return ShapeScriptForm::draw_function;
        case Form::compressed:
            return ShapeScriptForm::compressed_data;
        case Form::script:
        case Form::bas:  // the mode says BAS
            break;
    }
    return ShapeScriptForm::script;
}

// Where input's output goes: beside it, into the -o folder, the -o file, or
// standard output ("-").
std::string output_for(const std::string& input, const Options& options, bool output_is_dir) {
    // An empty output and "-" are never folders, as svg_command rules both out. "-" therefore
    // passes through unchanged for the routes to recognise.
    if (options.output.empty()) return output_path_beside(input);
    if (output_is_dir) return output_path_in(options.output, input);
    return options.output;
}

// Says why input was not converted; false, for the callers to return.
bool failed(const std::string& input, const std::string& message) {
    report_failure("smith svg", input, message);
    return false;
}

// What the output cannot show is said on one line of standard error, once the
// output is written or when --strict refused it.
bool say_not_converted(const std::string& input, const svg_conversion_report& report) {
    // An empty line means there is nothing to tell. Losses alone do not fail an input: without a
    // refusal the result is true, so callers can return it as their own.
    const std::string line = not_converted_line(input, report);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    return !report.refused;
}

// The whole output in memory, for standard output and for BAS.
struct held_output {
    svg_conversion_report report;
    std::string bytes;
};

// On failure out.bytes may already hold part of the text, since pieces are appended as they come;
// callers drop it when this returns false.
bool convert_into_memory(const std::string& input, const Options& options, held_output& out) {
    try {
        out.report = convert_svg(input, options.mode, writer_form(options.form),
                                 [&out](std::string_view piece) { out.bytes += piece; });
    } catch (const std::exception& e) {
        return failed(input, e.what());
    }
    return true;
}

// Standard output gets the output only once all of it is written.
bool convert_to_stdout(const std::string& input, const Options& options) {
    held_output out;
    if (!convert_into_memory(input, options, out)) return false;
    // Asked before the first byte is written, so a refused input leaves nothing of itself on
    // standard output.
    if (out.report.refused) return say_not_converted(input, out.report);
    std::fwrite(out.bytes.data(), 1, out.bytes.size(), stdout);
    return std::fflush(stdout) == 0 && say_not_converted(input, out.report);
}

// A file gets the output piece by piece as it is written, so the text is never
// held whole; the file appears only once complete. The writer raises its
// errors before its first byte, so a failed conversion never makes a file.
bool convert_to_file(const std::string& input, const std::string& output, const Options& options) {
    platform::whole_file_writer file(output);
    bool written = true;
    svg_conversion_report report;
    try {
        report = convert_svg(input, options.mode, writer_form(options.form),
                             [&](std::string_view piece) {
                                 // convert_svg is not told of a failed write and runs to its end.
                                 // Once written is false the remaining pieces are dropped, so a
                                 // later write cannot hide the failure.
                                 if (written) written = file.write(piece);
                             });
    } catch (const std::exception& e) {
        return failed(input, e.what());
    }
    // Returning without commit is what keeps a refused conversion from leaving a file.
    if (report.refused) return say_not_converted(input, report);
    // commit is not tried after a failed write, which would leave an incomplete file under the
    // final name.
    if (!written || !file.commit())
        return failed(input, "cannot write " + output + ": " + file.error());
    return say_not_converted(input, report);
}

// The BAS form under --max-size: the text is held, and one too long is
// written again more coarsely or refused before anything is written.
bool convert_to_bas_within(const std::string& input, const std::string& output,
                           const Options& options) {
    held_output out;
    // What could not be converted is said here, for the first conversion only. The coarser
    // rewrites below do not repeat it.
    if (!convert_into_memory(input, options, out) || !say_not_converted(input, out.report))
        return false;
    const auto convert_within = [&](const bas_fineness& fineness) {
        // Each attempt starts from a fresh copy of the user's mode and changes only the tolerance
        // and the gradient step, so attempts do not build on one another.
        svg_conversion_mode coarser = options.mode;
        coarser.options.tolerance = fineness.tolerance;
        coarser.bas->gradient_step = fineness.gradient_step;
        std::string bytes;
        const svg_conversion_report report =
            convert_svg(input, coarser, ShapeScriptForm::script,
                        [&bytes](std::string_view piece) { bytes += piece; });
        return bas_text{std::move(bytes), report.writing};
    };
    try {
        // Starts from the text already held and the fineness it was made with, so a drawing that
        // fits is not converted twice. The try is needed because convert_within runs convert_svg
        // again, which may throw.
        return emit_bas("smith svg", input, {std::move(out.bytes), out.report.writing},
                        {options.mode.options.tolerance, options.mode.bas->gradient_step},
                        convert_within, options.max_size, output, true);
    } catch (const std::exception& e) {
        return failed(input, e.what());
    }
}

// The BAS form: the text goes out as it is made, its size and place said
// after it. A strict conversion knows whether it refuses before the first
// byte, since the view box is known only once every path is.
bool convert_to_bas(const std::string& input, const std::string& output, const Options& options) {
    // A limit can be judged only on the finished text, so it takes the route that holds the text;
    // without one the pieces go straight to bas_output.
    if (options.max_size > 0) return convert_to_bas_within(input, output, options);
    bas_output out(output);
    svg_conversion_report report;
    try {
        report = convert_svg(input, options.mode, ShapeScriptForm::script,
                             [&out](std::string_view piece) { out.write(piece); });
    } catch (const std::exception& e) {
        return failed(input, e.what());
    }
    // A refusal returns before finish, so the output is not completed and no size or place is
    // said.
    if (!say_not_converted(input, report)) return false;
    return out.finish("smith svg", input, report.writing, true);
}

}  // namespace

int svg_command(int argc, char** argv) {
    Options options;
    if (const int status = parse_options(argc, argv, options); status >= 0) return status;

    std::error_code ec;
    // "-" is ruled out first, so a folder of that name is not used. The error_code overload does
    // not throw: a path that does not exist gives false and is then taken as a file to write.
    const bool output_is_dir = options.output != "-" && !options.output.empty() &&
                               std::filesystem::is_directory(options.output, ec);
    // With a single FILE, output_for would give every input the same path. Several inputs are fine
    // beside their sources, in a folder, or one after another on standard output.
    if (!options.output.empty() && !output_is_dir && options.output != "-" &&
        options.inputs.size() > 1)
        return svg_usage_error("-o FILE takes one input; use an existing folder for several");

    bool all_converted = true;
    for (const std::string& input : options.inputs) {
        const std::string output = output_for(input, options, output_is_dir);
        // The BAS form is tested first because convert_to_bas takes "-" itself; the other forms
        // need a separate route for standard output.
        const bool converted = options.form == Form::bas ? convert_to_bas(input, output, options)
                               : output == "-"           ? convert_to_stdout(input, options)
                                                         : convert_to_file(input, output, options);
        // Only noted, so one bad input does not keep the rest from being converted.
        if (!converted) all_converted = false;
    }
    return all_converted ? 0 : 1;
}

}  // namespace smith
