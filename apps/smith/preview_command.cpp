// smith preview: paints a file the smiths wrote as the player will draw it,
// into a PNG file, so that a conversion can be seen before it is uploaded.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/common/command_line.h"
#include "apps/common/output_naming.h"
#include "apps/smith/bas_options.h"
#include "apps/smith/commands.h"
#include "canvas/png_codec.h"
#include "core/colour_keywords.h"
#include "platform/output_file.h"
#include "render/preview.h"
#include "render/read_error.h"
#include "render/source_text.h"

namespace smith {
namespace {

// Turns one input file into a PNG in a single pass: arguments become a PreviewOptions, the file's
// bytes become a document, the document becomes an image and the image is written out. The view
// settings gathered while parsing go unchanged to the renderer, whichever kind of document was
// read. Options that don't suit the document's kind can be refused only after the file has been
// read, so usage errors come from two places, the parser and the painting step. Progress and
// warnings go to stderr, which leaves standard output free for the picture itself.
constexpr std::string_view kSynopsis =
    "usage: smith preview [--scale S] [--size WxH] [--background COLOR|none]\n"
    "                     [--text TEXT] [--at T] [-o OUT.png] FILE\n";

// The defaults quoted here are set elsewhere and must be kept in step: white comes from
// parse_arguments, and 32 to a line from kCharactersPerLine.
constexpr std::string_view kHelp =
    "\n"
    "Paints a drawing script, drawShape function, compressed drawing data, fontData,\n"
    "compressedFontData or BAS file as the player draws it, into a PNG file.\n"
    "\n"
    "  --scale S           magnify everything, lines included (default 1)\n"
    "  --size WxH          the picture's size in pixels (default: fitted to the drawing\n"
    "                      from its origin, or to the text; BAS: the player, 640x360)\n"
    "  --background COLOR  #RRGGBB, 0xRRGGBB or a CSS colour name such as white, or\n"
    "                      none for transparent (default white)\n"
    "  --text TEXT         font data: the line to set, UTF-8 (default: every character\n"
    "                      of the file, 32 to a line)\n"
    "  --at T              BAS: the picture T into the comment, in seconds or as 500ms,\n"
    "                      its set animations played (default 0)\n"
    "  -o OUT.png          default: FILE's stem + .png beside it; - writes to standard\n"
    "                      output\n"
    "  -h, --help          show this help\n";

constexpr std::size_t kCharactersPerLine = 32;

// The optional fields keep "not given" apart from any given value, so picture_of can refuse --text
// or --at even when the value is an empty line or 0. When help is true parsing stopped early, and
// input may still be empty.
struct PreviewOptions {
    bool help = false;
    render::view_options view;
    std::optional<std::string> text;
    std::optional<double> at;  // --at, BAS only
    std::optional<std::string> output;
    std::string input;
};

int preview_usage_error(const std::string& message) {
    return usage_error("smith preview", message, kSynopsis);
}

// file is the input the failure belongs to, or empty.
int failure(std::string_view file, const std::string& message) {
    return report_failure("smith preview", file, message);
}

// from_chars accepts "inf" and "nan" as numbers, so the finite test is needed as well as the one
// for v <= 0. Comparing end with the end of the text refuses trailing characters: "2x" parses as 2
// but leaves the x over.
std::optional<double> parse_scale(std::string_view text) {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// Accepts a whole number that fills the text and fits an int. Zero and negative values pass here;
// apply_option applies the lower limit.
std::optional<int> parse_side(std::string_view text) {
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

// "#RRGGBB", "0xRRGGBB" or a CSS colour keyword, opaque; "none" is handled by
// the caller.
std::optional<agg::rgba8> parse_colour(std::string_view text) {
    // Keywords are tried first because they carry no prefix; any other text has to start with # or
    // 0x.
    if (const colour_keyword* keyword = find_colour_keyword(text))
        return agg::rgba8(keyword->r, keyword->g, keyword->b, 255);
    if (text.starts_with("#"))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    else
        return std::nullopt;
    unsigned rgb = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    // The length test makes the digits exactly six, so a short form such as "#FFF" is refused. For
    // "#FF8000", rgb is 0xFF8000 and the shifts below give 255, 128 and 0.
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return agg::rgba8(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// Checks one option's value; an error message on failure.
std::optional<std::string> apply_option(std::string_view option, const std::string& value,
                                        PreviewOptions& o) {
    if (option == "--scale") {
        const std::optional<double> scale = parse_scale(value);
        if (!scale) return "--scale needs a number above 0";
        o.view.scale = *scale;
    } else if (option == "--size") {
        // "640x360" splits at the x into 640 and 360. Without an x the height stays empty and the
        // value is refused; "640x360x2" fails too, since "360x2" is not wholly a number.
        const std::size_t x = value.find('x');
        const std::optional<int> w = parse_side(std::string_view(value).substr(0, x));
        const std::optional<int> h = x == std::string::npos
                                         ? std::nullopt
                                         : parse_side(std::string_view(value).substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1) return "--size needs WIDTHxHEIGHT in whole pixels";
        // Both sides are known to be at least 1 here, so the casts can't wrap a negative value,
        // and multiplying as size_t rather than int keeps the product of two large sides from
        // overflowing an int.
        if (*w > render::max_image_side || *h > render::max_image_side ||
            std::size_t(*w) * std::size_t(*h) > render::max_image_pixels) {
            return "--size " + value + " is larger than " + std::to_string(render::max_image_side) +
                   " pixels on a side or " + std::to_string(render::max_image_pixels) +
                   " pixels in all";
        }
        o.view.size = std::pair(*w, *h);
    } else if (option == "--background") {
        if (value == "none") {
            o.view.background.reset();
        } else {
            const std::optional<agg::rgba8> colour = parse_colour(value);
            if (!colour) return "--background needs #RRGGBB, 0xRRGGBB, a CSS colour name or none";
            o.view.background = colour;
        }
    } else if (option == "--text") {
        o.text = value;
    } else if (option == "--at") {
        // emplace() engages o.at and hands parse_seconds the place to write to. On failure o.at
        // stays engaged, which does no harm because the returned error ends the run.
        if (!parse_seconds(value, o.at.emplace()))
            return "--at needs a time of 0 or more, such as 2.5 or 500ms";
        o.view.time = *o.at;
    } else {
        // The last branch stands for -o without testing for it, so an option added to
        // parse_arguments needs its own branch above this one.
        o.output = value;
    }
    return std::nullopt;
}

// Returns an error message, or nothing on success or when help was asked for. Arguments are
// handled left to right: an error before --help wins, while anything after it is not looked at. A
// repeated option overwrites the earlier value.
std::optional<std::string> parse_arguments(int argc, char** argv, PreviewOptions& o) {
    // Set before the loop so that --background none can clear it to transparent.
    o.view.background = agg::rgba8(255, 255, 255, 255);
    bool only_files = false;
    std::vector<std::string> inputs;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (only_files || arg.empty() || arg[0] != '-') {
            inputs.emplace_back(arg);
        } else if (is_help_option(arg)) {
            o.help = true;
            return std::nullopt;
        } else if (arg == "--") {
            only_files = true;
        } else if (arg == "--scale" || arg == "--size" || arg == "--background" ||
                   arg == "--text" || arg == "--at" || arg == "-o") {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            // The value is taken as it stands, even if it starts with a dash, which is what lets
            // "-o -" through. A lone "-" in any other place is reported as an unknown option.
            if (std::optional<std::string> error = apply_option(arg, argv[++i], o)) return error;
        } else {
            return "unknown option '" + std::string(arg) + "'";
        }
    }
    if (inputs.size() != 1) return inputs.empty() ? "no input file" : "give one input file";
    o.input = inputs.front();
    return std::nullopt;
}

std::optional<std::string> read_bytes(const std::string& path) {
    std::error_code ec;
    // Opening a directory as a stream succeeds on some platforms, so it is ruled out first. The
    // error_code overload doesn't throw; a missing path gives false here and fails at the open
    // below.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// For a bare file name parent_path() is empty, so the result is relative to the current directory.
std::string default_output(const std::string& input) {
    return (std::filesystem::path(input).parent_path() / (output_stem(input) + ".png")).string();
}

// The picture of the document; an error message for the user on failure.
std::variant<render::image, std::string> picture_of(const render::document& document,
                                                    const PreviewOptions& o) {
    if (const auto* drawing = std::get_if<render::player_graphics>(&document)) {
        if (o.text) return std::string("--text applies to font data, and this is a drawing");
        if (o.at) return std::string("--at applies to BAS, and this is a drawing");
        return render::render_drawing(*drawing, o.view);
    }
    if (const auto* comment = std::get_if<render::bas_document>(&document)) {
        if (o.text) return std::string("--text applies to font data, and this is BAS");
        return render::render_bas(*comment, o.view);
    }
    // Font data is what remains once drawings and BAS are ruled out; a further kind of document
    // would make this get throw.
    const auto& font = std::get<render::font_data>(document);
    if (o.at) return std::string("--at applies to BAS, and this is font data");
    std::u16string text = render::font_characters(font, kCharactersPerLine);
    if (o.text) {
        const std::optional<std::u16string> wanted = render::utf16_units(*o.text);
        if (!wanted) return std::string("--text is not valid UTF-8");
        text = *wanted;
    }
    // render_text reports characters without a glyph through this string. They cause a warning,
    // not a failure, and the picture is still returned.
    std::u16string missing;
    render::image picture = render::render_text(font, text, o.view, missing);
    if (!missing.empty()) {
        std::string listed;
        for (const char16_t c : missing) render::append_utf8(listed, c);
        std::fprintf(stderr, "smith preview: the font data has no glyph for: %s\n", listed.c_str());
    }
    return picture;
}

int write_png(const render::image& picture, const std::string& output) {
    const std::vector<unsigned char> png = render::encode_png(picture);
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (output == "-") {
        // Output is buffered, so a write error such as a full disk may show up only at the flush;
        // both results are checked before success is reported.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            return failure({}, "cannot write to standard output");
        return 0;
    }
    std::string error;
    if (!platform::write_file_whole(output, bytes, error))
        return failure({}, "cannot write " + output + ": " + error);
    std::fprintf(stderr, "smith preview: wrote %s (%d x %d)\n", output.c_str(), picture.width(),
                 picture.height());
    return 0;
}

}  // namespace

// The steps stop at the first failure, and the output is not touched until a whole picture exists.
// A message from picture_of means an option didn't fit the document and is reported as a usage
// error, while a read_error is reported against the input file.
int preview_command(int argc, char** argv) {
    PreviewOptions o;
    if (std::optional<std::string> error = parse_arguments(argc, argv, o))
        return preview_usage_error(*error);
    if (o.help) return print_help(kSynopsis, kHelp);
    std::optional<std::string> bytes = read_bytes(o.input);
    if (!bytes) return failure({}, "cannot read " + o.input);
    // Declared outside the try block because it is used after it; the document itself lives only
    // until the picture is painted.
    std::variant<render::image, std::string> picture;
    try {
        const render::document document = render::read_document(std::move(*bytes));
        picture = picture_of(document, o);
    } catch (const render::read_error& e) {
        return failure(o.input, e.what());
    }
    if (const auto* message = std::get_if<std::string>(&picture))
        return preview_usage_error(*message);
    return write_png(std::get<render::image>(picture), o.output.value_or(default_output(o.input)));
}

}  // namespace smith
