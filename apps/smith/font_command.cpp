// smith font: Glyphsmith's export from the command line. The options are the
// dialog's controls with the dialog's defaults and clamping; the output file
// is the one Glyphsmith writes (UTF-16LE with a byte-order mark).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "apps/common/bas_text.h"
#include "apps/common/command_line.h"
#include "apps/smith/bas_options.h"
#include "apps/smith/commands.h"
#include "core/number_format.h"
#include "core/unicode_text.h"
#include "font/font_source.h"
#include "font_data/export_file.h"
#include "font_data/font_exporter.h"
#include "platform/output_file.h"

namespace smith {

namespace {

constexpr std::string_view kFontSynopsis =
    "usage: smith font (--file FONT | --installed FAMILY)\n"
    "                  (--chars TEXT | --chars-file FILE) [-o OUTPUT] [OPTION]...\n"
    "       smith font (--file FONT | --installed FAMILY) --form bas --text TEXT\n"
    "                  [--one-path] [--tolerance PX] [BAS placing options] [-o OUTPUT]\n"
    "                  [OPTION]...\n";

constexpr std::string_view kFontHelp =
    "\n"
    "Writes the characters' outlines, metrics and kerning as fontData (or\n"
    "compressedFontData) in a UTF-16LE file with a byte-order mark.\n"
    "\n"
    "  --file FONT         the font file: .ttf, .otf, a .ttc or .otc collection,\n"
    "                      .woff or .woff2\n"
    "  --face N            the face of a collection, counted from 0 (default 0)\n"
    "  --installed FAMILY  the installed scalable font of this family name, or of\n"
    "                      this full name (\"DejaVu Sans Bold\", \"Inter Bold\")\n"
    "  --instance NAME     a named instance of a variable font, such as Bold\n"
    "  --axis TAG=VALUE    a design coordinate of a variable font, such as wght=650;\n"
    "                      repeatable, clamped to the axis\n"
    "  --chars TEXT        the characters to convert\n"
    "  --chars-file FILE   the characters to convert, read as UTF-8\n"
    "  -o OUTPUT           default: the font file's stem (or the family name) + .txt\n"
    "                      in the current folder; - writes to standard output\n"
    "  --size N            points at 96 dpi, 1 or more (default 14; above 1000 is 1000)\n"
    "  --italic SLANT      synthetic italic, slant clamped to -5..5\n"
    "  --bold THICKNESS    synthetic bold, pixels clamped to 0..100\n"
    "  --hinting MODE      auto (default), force (the auto-hinter) or off\n"
    "  --kerning           write the kerning pairs\n"
    "  --kerning-source SOURCE\n"
    "                      auto (default: the kern table when the font has one,\n"
    "                      else GPOS), kern or gpos\n"
    "  --vertical          write vertical advances and kerning, when the font has them\n"
    "  --short-names       short key names (sz, up, ..., h, v, c, p, k)\n"
    "  --baseline-origin   y = 0 on the baseline instead of the ascender line\n"
    "  --no-indent         each character on one line, not the indented layout\n"
    "  --compressed        one line of compressedFontData\n"
    "  --form bas          the text as def path objects for today's player (BAS),\n"
    "                      set at --size with --kerning as the sample line sets it, as\n"
    "                      large as on a 640x360 player and centred unless placed\n"
    "  --text TEXT         bas: the line to set\n"
    "  --one-path          bas: the whole line one path, not one per glyph\n"
    "  --tolerance PX      bas: how far points may stray, in pixels (default 0.1)\n"
    "  --x X, --y Y, --width W, --height H, --start T, --fade-in T, --from X,Y,\n"
    "  --move-time T, --fade-out T, --duration T, --name NAME, --max-size N\n"
    "                      bas: as for smith svg --form bas (the name defaults to line)\n"
    "  -h, --help          show this help\n";

struct FontCommandOptions {
    std::optional<std::string> file;
    std::optional<long> face;
    std::optional<std::string> installed;
    std::optional<std::string> instance;
    std::vector<AxisSetting> axes;
    std::optional<std::string> chars;
    std::optional<std::string> charsFile;
    std::optional<std::string> output;
    std::int32_t size = 14;
    std::optional<float> slant;
    std::optional<float> thickness;
    bool compressed = false;
    bool help = false;
    bool bas = false;  // --form bas
    std::optional<std::string> text;
    bool onePath = false;
    double tolerance = 0.1;
    bas::bas_placement placement;
    std::size_t maxSize = 0;
    std::string basOnly;     // an option given that only the BAS form takes
    std::string exportOnly;  // an option given that only the fontData export takes
    FontExportOptions exportOptions;
};

int usageError(const std::string& message) {
    return usage_error("smith font", message, kFontSynopsis);
}

int failure(const std::string& message) {
    return report_failure("smith font", {}, message);
}

// A whole-text decimal integer; a sign is allowed, nothing else.
std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') ++first;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || first == end)
        return std::nullopt;
    return value;
}

// A whole-text finite number, read locale-free.
std::optional<float> parseReal(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// TAG=VALUE with a tag of one to four printable ASCII characters.
std::optional<AxisSetting> parseAxis(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals > 4) return std::nullopt;
    const std::string_view tag = text.substr(0, equals);
    if (!std::all_of(tag.begin(), tag.end(), [](char c) { return c > ' ' && c <= '~'; }))
        return std::nullopt;
    const std::optional<float> value = parseReal(text.substr(equals + 1));
    if (!value) return std::nullopt;
    return AxisSetting{std::string(tag), *value};
}

// Parses the arguments; an error message on failure.
std::optional<std::string> parseArguments(int argc, char** argv, FontCommandOptions& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::optional<std::string>& into) -> std::optional<std::string> {
            if (i + 1 >= argc) return std::string(arg) + " needs a value";
            if (into) return std::string(arg) + " given twice";
            into = argv[++i];
            return std::nullopt;
        };
        std::optional<std::string> text;
        std::optional<std::string> error;
        if (is_help_option(arg)) {
            o.help = true;
            return std::nullopt;
        } else if (arg == "--file") {
            error = value(o.file);
        } else if (arg == "--face") {
            if ((error = value(text))) return error;
            const std::optional<long long> n = parseInteger(*text);
            if (!n || *n < 0 || *n > 0xFFFF)
                return "--face needs a whole number from 0 to 65535, not '" + *text + "'";
            o.face = static_cast<long>(*n);
        } else if (arg == "--installed") {
            error = value(o.installed);
        } else if (arg == "--instance") {
            error = value(o.instance);
        } else if (arg == "--axis") {
            if ((error = value(text))) return error;
            const std::optional<AxisSetting> axis = parseAxis(*text);
            if (!axis) return "--axis needs TAG=VALUE, such as wght=650, not '" + *text + "'";
            o.axes.push_back(*axis);
        } else if (arg == "--chars") {
            error = value(o.chars);
        } else if (arg == "--chars-file") {
            error = value(o.charsFile);
        } else if (arg == "-o") {
            error = value(o.output);
        } else if (arg == "--size") {
            if ((error = value(text))) return error;
            const std::optional<long long> n = parseInteger(*text);
            if (!n || *n <= 0)
                return "--size needs a whole number of 1 or more, not '" + *text + "'";
            o.size = static_cast<std::int32_t>(*n > 1000 ? 1000 : *n);
        } else if (arg == "--italic" || arg == "--bold") {
            if ((error = value(text))) return error;
            const std::optional<float> v = parseReal(*text);
            if (!v) return std::string(arg) + " needs a number, not '" + *text + "'";
            if (arg == "--italic")
                o.slant = std::clamp(*v, -5.0f, 5.0f);
            else
                o.thickness = std::clamp(*v, 0.0f, 100.0f);
        } else if (arg == "--hinting") {
            if ((error = value(text))) return error;
            if (*text == "auto")
                o.exportOptions.glyphAdjustment = GlyphAdjustment::Auto;
            else if (*text == "force")
                o.exportOptions.glyphAdjustment = GlyphAdjustment::Force;
            else if (*text == "off")
                o.exportOptions.glyphAdjustment = GlyphAdjustment::Off;
            else
                return "--hinting takes auto, force or off, not '" + *text + "'";
        } else if (arg == "--kerning") {
            o.exportOptions.kerning = true;
        } else if (arg == "--kerning-source") {
            if ((error = value(text))) return error;
            if (*text == "auto")
                o.exportOptions.kerningSource = KerningSource::automatic;
            else if (*text == "kern")
                o.exportOptions.kerningSource = KerningSource::kernTable;
            else if (*text == "gpos")
                o.exportOptions.kerningSource = KerningSource::gpos;
            else
                return "--kerning-source takes auto, kern or gpos, not '" + *text + "'";
        } else if (arg == "--vertical") {
            o.exportOptions.verticalInfo = true;
        } else if (arg == "--short-names") {
            o.exportOptions.shortNames = true;
        } else if (arg == "--baseline-origin") {
            o.exportOptions.baselineOrigin = true;
        } else if (arg == "--no-indent") {
            o.exportOptions.indent = false;
        } else if (arg == "--compressed") {
            o.compressed = true;
        } else if (arg == "--form") {
            if ((error = value(text))) return error;
            if (*text != "bas") return "--form takes bas, not '" + *text + "'";
            o.bas = true;
        } else if (arg == "--text") {
            error = value(o.text);
        } else if (arg == "--one-path") {
            o.onePath = true;
        } else if (arg == "--tolerance") {
            if ((error = value(text))) return error;
            const std::optional<float> v = parseReal(*text);
            if (!v || !(*v > 0)) return "--tolerance needs a number above 0, not '" + *text + "'";
            o.tolerance = *v;
        } else if (is_bas_option(std::string(arg))) {
            if ((error = value(text))) return error;
            if (!parse_bas_value(std::string(arg), *text, o.placement, o.maxSize))
                return std::string(arg) + " cannot take '" + *text + "'";
        } else {
            const char* what = arg.starts_with('-') ? "unknown option" : "unexpected argument";
            return std::string(what) + " '" + std::string(arg) + "'";
        }
        if (error) return error;
        if (arg == "--text" || arg == "--one-path" || arg == "--tolerance" ||
            is_bas_option(std::string(arg)))
            o.basOnly = arg;
        if (arg == "--chars" || arg == "--chars-file" || arg == "--compressed" ||
            arg == "--short-names" || arg == "--no-indent" || arg == "--vertical" ||
            arg == "--baseline-origin")
            o.exportOnly = arg;
    }
    if (o.file.has_value() == o.installed.has_value())
        return "give exactly one of --file and --installed";
    if (o.face && !o.file) return "--face chooses a face of a --file";
    if (o.bas) {
        if (!o.exportOnly.empty()) return o.exportOnly + " does not apply to --form bas";
        if (!o.text) return "--form bas needs --text";
        return std::nullopt;
    }
    if (!o.basOnly.empty()) return o.basOnly + " needs --form bas";
    if (o.chars.has_value() == o.charsFile.has_value())
        return "give exactly one of --chars and --chars-file";
    return std::nullopt;
}

// The character set as UTF-16; an error message on failure.
std::optional<std::string> readCharacterSet(const FontCommandOptions& o, std::u16string& chars) {
    std::string utf8;
    if (o.chars) {
        utf8 = *o.chars;
    } else {
        std::ifstream in(*o.charsFile, std::ios::binary);
        if (!in) return "cannot read the character file " + *o.charsFile;
        utf8.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);  // a UTF-8 byte-order mark
    }
    std::optional<std::u16string> decoded = strict_utf16_from_utf8(utf8);
    if (!decoded) return "the character set is not valid UTF-8";
    chars = std::move(*decoded);
    return std::nullopt;
}

std::filesystem::path defaultOutput(const FontCommandOptions& o) {
    if (o.file) return std::filesystem::path(*o.file).stem().string() + ".txt";
    std::string name = *o.installed;
    for (char& c : name)
        if (c == '/') c = '_';
    return name + ".txt";
}

std::string exportFailureMessage(FontExportFailure why) {
    switch (why) {
        case FontExportFailure::NothingConverted:
            return "no character of the set can be converted with this font; nothing written";
        case FontExportFailure::OutOfRange:
            return "a coordinate, advance or kerning value does not fit the compressed record "
                   "at this size; nothing written (try a smaller size)";
        case FontExportFailure::Compression:
            return "compression failed; nothing written";
        case FontExportFailure::None:
        case FontExportFailure::Output:  // reported with the file's own error
            break;
    }
    return "the export failed; nothing written";
}

// Runs the export with the file's bytes handed to write as they are made;
// only the compressed form, built whole anyway, is written after it is done.
bool exportTo(const FontCommandOptions& o, const FontSource& font, std::u16string_view chars,
              const std::function<bool(std::string_view)>& write, FontExportFailure& why) {
    const FontExporter exporter;
    if (!o.compressed)
        return exporter.writeFontData(chars, font, exportBytesSink(write), o.exportOptions, &why);
    std::u16string text;
    if (!exporter.writeCompressedFontData(chars, font, text, o.exportOptions, &why)) return false;
    if (writeExportBytes(text, write)) return true;
    why = FontExportFailure::Output;
    return false;
}

int exportToStandardOutput(const FontCommandOptions& o, const FontSource& font,
                           std::u16string_view chars) {
    FontExportFailure why = FontExportFailure::None;
    const bool written = exportTo(
        o, font, chars,
        [](std::string_view piece) {
            return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        },
        why);
    if (!written && why != FontExportFailure::Output) return failure(exportFailureMessage(why));
    if (!written || std::fflush(stdout) != 0) return failure("cannot write to standard output");
    return 0;
}

int exportToFile(const FontCommandOptions& o, const FontSource& font, std::u16string_view chars) {
    const std::filesystem::path path =
        o.output ? std::filesystem::path(*o.output) : defaultOutput(o);
    // The file is made at the first piece and put in place only once the
    // export is complete, so a failed export leaves an earlier file untouched.
    platform::whole_file_writer file(path.string());
    FontExportFailure why = FontExportFailure::None;
    const bool written = exportTo(
        o, font, chars, [&file](std::string_view piece) { return file.write(piece); }, why);
    if (!written && why != FontExportFailure::Output) return failure(exportFailureMessage(why));
    if (!written || !file.commit())
        return failure("无法打开文件句柄！ (cannot write " + path.string() + ": " + file.error() +
                       ")");
    std::fprintf(stderr, "smith font: wrote %s\n", path.string().c_str());
    return 0;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// Opens the font the options name; an error message on failure.
std::optional<std::string> loadFont(const FontCommandOptions& o, FontSource& font) {
    if (o.installed) {
        const std::optional<std::u16string> name = strict_utf16_from_utf8(*o.installed);
        if (!name || !font.loadInstalled(*name))
            return "字体读取错误！ (no installed scalable font with the family or full name \"" +
                   *o.installed + "\")";
        return std::nullopt;
    }
    std::error_code ec;
    if (!std::filesystem::exists(*o.file, ec))
        return "无法找到字体文件！ (no font file " + *o.file + ")";
    const long face = o.face.value_or(0);
    if (font.loadFile(*o.file, face)) return std::nullopt;
    // Face 0 tells how many faces the file holds.
    FontSource first;
    if (face > 0 && first.loadFile(*o.file) && face >= first.faceCount())
        return "字体读取错误！ (" + *o.file + " has " + std::to_string(first.faceCount()) +
               (first.faceCount() == 1 ? " face" : " faces") +
               ", counted from 0; there is no face " + std::to_string(face) + ")";
    return "字体读取错误！ (cannot read " + *o.file + " as a scalable font)";
}

// Applies --instance, then --axis; an error message naming what the font has.
std::optional<std::string> chooseVariation(const FontCommandOptions& o, FontSource& font) {
    if (!o.instance && o.axes.empty()) return std::nullopt;
    const std::vector<VariationAxis> axes = font.variationAxes();
    if (axes.empty()) return "the font is not a variable font; --instance and --axis need one";
    if (o.instance && !font.selectNamedInstance(*o.instance))
        return "the font has no named instance \"" + *o.instance + "\"; it has " +
               joined(font.namedInstances());
    for (const AxisSetting& setting : o.axes) {
        std::string tag = setting.tag;
        tag.resize(4, ' ');  // tags are padded with blanks
        if (std::none_of(axes.begin(), axes.end(), [&](const auto& a) { return a.tag == tag; })) {
            std::vector<std::string> ranges;
            for (const VariationAxis& a : axes)
                ranges.push_back(a.tag + " " + format_general(a.minimum) + " to " +
                                 format_general(a.maximum));
            return "the font has no axis \"" + setting.tag + "\"; it has " + joined(ranges);
        }
    }
    if (!font.setAxes(o.axes)) return "the font's design coordinates cannot be set";
    return std::nullopt;
}

// The text as BAS paths, with its size said and --max-size kept.
int writeTextAsBas(const FontCommandOptions& o, const FontSource& font, std::u16string_view text) {
    const text_setting setting{o.exportOptions.glyphAdjustment, o.exportOptions.kerning,
                               o.exportOptions.kerningSource, o.onePath};
    drawing picture = text_drawing(font, text, setting);
    if (picture.paths.empty())
        return failure("no character of the text has a glyph in this font; nothing written");
    bas::bas_placement placement = o.placement;
    if (placement.name.empty()) placement.name = "line";
    placement.drawn_size = true;  // the line at --size, unless placed otherwise
    // Glyphs are solid and non-zero: the writer has nothing to report but
    // where the line lies.
    const auto write_within = [&](double tolerance) {
        picture.tolerance = tolerance;
        bas_text made;
        made.text = bas::write_bas(picture, placement, made.report, false);
        return made;
    };
    const std::string output = o.output ? *o.output : defaultOutput(o).string();
    return emit_bas("smith font", {}, write_within(o.tolerance), o.tolerance, write_within,
                    o.maxSize, output, false)
               ? 0
               : kFailureStatus;
}

}  // namespace

int font_command(int argc, char** argv) {
    FontCommandOptions o;
    if (std::optional<std::string> error = parseArguments(argc, argv, o)) return usageError(*error);
    if (o.help) return print_help(kFontSynopsis, kFontHelp);
    std::u16string chars;
    if (o.bas) {
        std::optional<std::u16string> text = strict_utf16_from_utf8(*o.text);
        if (!text) return usageError("--text is not valid UTF-8");
        if (text->empty()) return usageError("--text is empty");
        chars = std::move(*text);
    } else if (std::optional<std::string> error = readCharacterSet(o, chars)) {
        return usageError(*error);
    }
    if (chars.empty()) return usageError("没有字库你让我转换个锤子！ (the character set is empty)");

    FontSource font;
    if (const std::optional<std::string> error = loadFont(o, font)) return failure(*error);
    if (const std::optional<std::string> error = chooseVariation(o, font)) return failure(*error);
    font.setSize(o.size);
    font.syntheticItalic = o.slant.has_value();
    font.slant = o.slant.value_or(0);
    font.syntheticBold = o.thickness.has_value();
    font.thickness = o.thickness.value_or(0);
    if (o.exportOptions.verticalInfo && !font.hasVerticalMetrics()) {
        std::fputs("smith font: the face has no vertical metrics; --vertical has no effect\n",
                   stderr);
        o.exportOptions.verticalInfo = false;
    }

    if (o.bas) return writeTextAsBas(o, font, chars);
    if (o.output && *o.output == "-") return exportToStandardOutput(o, font, chars);
    return exportToFile(o, font, chars);
}

}  // namespace smith
