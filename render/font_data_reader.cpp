#include "render/font_data_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "render/graphics_data_reader.h"
#include "render/player_graphics.h"
#include "render/record_reader.h"
#include "render/source_text.h"

namespace smith::render {
namespace {

// The keys of fontData by their long and their short names.
enum key : std::size_t {
    size,
    underline_position,
    underline_thickness,
    width,
    height,
    glyph_count,
    ascender,
    descender,
    advance_hori,
    advance_vert,
    commands,
    paths,
    kernings,
    key_count
};
constexpr std::array<std::string_view, key_count> long_names{
    "size",     "underlinePosition", "underlineThickness", "width",       "height",   "glyphCount",
    "ascender", "descender",         "advanceHori",        "advanceVert", "commands", "paths",
    "kernings"};
constexpr std::array<std::string_view, key_count> short_names{
    "sz", "up", "ut", "wh", "ht", "gc", "ac", "dc", "h", "v", "c", "p", "k"};
constexpr std::size_t header_keys = advance_hori;

// The character whose kerning pair appears twice for one glyph, if any.
std::optional<char16_t> repeated_pair(std::vector<font_kerning> pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const font_kerning& a, const font_kerning& b) { return a.left < b.left; });
    const auto twice = std::adjacent_find(
        pairs.begin(), pairs.end(),
        [](const font_kerning& a, const font_kerning& b) { return a.left == b.left; });
    if (twice == pairs.end()) return std::nullopt;
    return twice->left;
}

class font_data_text {
public:
    explicit font_data_text(script_scanner& in) : in_(in) {}

    font_data read() {
        in_.expect_tokens("var fontData = {");
        std::array<const char*, header_keys> header_at{};
        std::array<double, header_keys> header{};
        const char* glyphs_at = nullptr;
        while (!in_.next_is('}')) {
            in_.skip_blank();
            const char* at = in_.position();
            if (in_.next_is('\'') || in_.next_is('"')) {
                if (!glyphs_at) glyphs_at = at;
                glyph(at);
            } else {
                const std::size_t k = key_named(in_.identifier("a key"), at, 0, header_keys);
                if (header_at[k]) in_.fail_at(at, "the key '" + name(k) + "' appears twice");
                header_at[k] = at;
                in_.expect(':', "after the key");
                header[k] = in_.number("the value of '" + name(k) + "'");
            }
            if (!in_.accept(',')) break;
        }
        in_.skip_blank();
        const char* end_at = in_.position();
        in_.expect('}', "to close fontData (or ',' between its entries)");
        in_.expect(';', "after fontData");
        if (!in_.at_end()) in_.fail("unexpected " + in_.next_described() + " after fontData");
        for (std::size_t k = 0; k < header_keys; ++k)
            if (!header_at[k]) in_.fail_at(end_at, "fontData has no '" + name(k) + "'");
        if (header[glyph_count] != double(data_.glyphs.size())) {
            char says[32];
            std::snprintf(says, sizeof says, "%g", header[glyph_count]);
            in_.fail_at(header_at[glyph_count],
                        name(glyph_count) + " says " + says + " but fontData holds " +
                            std::to_string(data_.glyphs.size()) + " glyphs");
        }
        data_.ascender = header[ascender];
        data_.descender = header[descender];
        data_.height = header[height];
        return std::move(data_);
    }

private:
    std::string name(std::size_t k) const {
        return std::string(short_keys_ == 1 ? short_names[k] : long_names[k]);
    }

    // The key among [first, last); the first key decides between the long and
    // the short names, and the file keeps to them.
    std::size_t key_named(std::string_view text, const char* at, std::size_t first,
                          std::size_t last) {
        for (std::size_t k = first; k < last; ++k) {
            for (int set = 0; set < 2; ++set) {
                if ((set ? short_names[k] : long_names[k]) != text) continue;
                if (short_keys_ < 0) short_keys_ = set;
                if (short_keys_ != set) {
                    in_.fail_at(at, "the key '" + std::string(text) +
                                        "' mixes the short and the long key names");
                }
                return k;
            }
        }
        in_.fail_at(at, std::string("'").append(text) + "' is not a key of fontData here");
    }

    char16_t character_key(const char* at) {
        const std::optional<std::u16string> units = utf16_units(in_.quoted("a character"));
        if (!units || units->size() != 1)
            in_.fail_at(at, "a glyph's key must be one character (one UTF-16 code unit)");
        return (*units)[0];
    }

    void glyph(const char* at) {
        font_glyph g;
        g.code = character_key(at);
        if (seen_[g.code]) in_.fail_at(at, "this character's glyph appears twice");
        seen_[g.code] = true;
        in_.expect(':', "after the character");
        in_.expect('{', "to open the glyph");
        std::array<bool, key_count> seen{};
        const char* paths_at = nullptr;
        while (!in_.next_is('}')) {
            in_.skip_blank();
            const char* key_at = in_.position();
            const std::size_t k =
                key_named(in_.identifier("a key"), key_at, advance_hori, key_count);
            if (seen[k]) in_.fail_at(key_at, "the key '" + name(k) + "' appears twice");
            seen[k] = true;
            in_.expect(':', "after the key");
            if (k == advance_hori)
                g.advance = in_.number("the advance");
            else if (k == advance_vert)
                in_.number("the vertical advance");
            else if (k == commands)
                command_list(g.commands);
            else if (k == paths)
                paths_at = coordinate_list(g.coordinates);
            else
                kerning_list(g.kernings);
            if (!in_.accept(',')) break;
        }
        in_.expect('}', "to close the glyph (or ',' between its entries)");
        for (std::size_t k : {advance_hori, commands, paths, kernings})
            if (!seen[k]) in_.fail_at(at, "the glyph has no '" + name(k) + "'");
        std::size_t needed = 0;
        for (int c : g.commands) needed += std::size_t(path_command_arity(c));
        if (needed != g.coordinates.size()) {
            in_.fail_at(paths_at, "the commands take " + std::to_string(needed) +
                                      " numbers, the paths hold " +
                                      std::to_string(g.coordinates.size()));
        }
        data_.glyphs.push_back(std::move(g));
    }

    void command_list(std::vector<int>& out) {
        if (in_.accept_word("null")) return;
        in_.expect_tokens("$ . toIntVector ( [");
        if (!in_.accept(']')) {
            do {
                out.push_back(int(in_.whole_number("a drawPath command", 1, 3)));
            } while (in_.accept(','));
            in_.expect(']', "to close the list of commands");
        }
        in_.expect(')', "to close $.toIntVector");
    }

    const char* coordinate_list(std::vector<double>& out) {
        in_.skip_blank();
        const char* at = in_.position();
        if (in_.accept_word("null")) return at;
        in_.expect_tokens("$ . toNumberVector (");
        in_.number_list("coordinates", out);
        in_.expect(')', "to close $.toNumberVector");
        return at;
    }

    void kerning_list(std::vector<font_kerning>& out) {
        in_.skip_blank();
        const char* at = in_.position();
        in_.expect('{', "to open the kernings");
        while (!in_.next_is('}')) {
            in_.skip_blank();
            font_kerning pair;
            pair.left = character_key(in_.position());
            in_.expect(':', "after the character");
            in_.expect('{', "to open the kerning");
            in_.expect_tokens("x :");
            pair.x = in_.number("the horizontal kerning");
            if (in_.accept(',')) {
                in_.expect_tokens("y :");
                pair.y = in_.number("the vertical kerning");
            }
            in_.expect('}', "to close the kerning");
            out.push_back(pair);
            if (!in_.accept(',')) break;
        }
        in_.expect('}', "to close the kernings (or ',' between them)");
        if (repeated_pair(out)) in_.fail_at(at, "a kerning pair appears twice");
    }

    script_scanner& in_;
    font_data data_;
    std::vector<bool> seen_ = std::vector<bool>(65536);  // characters with a glyph
    int short_keys_ = -1;                                // unknown until the first key
};

// The FontRecord behind compressedFontData.
font_data font_record(std::span<const unsigned char> bytes) {
    record_reader in(bytes);
    const bool kerning = in.code("the kerning flag", 1) == 1;
    const bool vertical = in.code("the vertical flag", 1) == 1;
    in.u16("the size");
    in.f32("the underline position");
    in.f32("the underline thickness");
    in.u16("the width");
    font_data data;
    data.height = in.u16("the height");
    data.ascender = in.u16("the ascender");
    data.descender = in.i16("the descender");
    const unsigned count = in.u16("the glyph count");
    std::vector<bool> seen(65536);
    for (unsigned i = 0; i < count; ++i) {
        font_glyph g;
        g.advance = in.u16("an advance");
        if (vertical) in.u16("a vertical advance");
        const unsigned commands = in.u16("a command count");
        std::size_t needed = 0;
        for (unsigned k = 0; k < commands; ++k) {
            const std::size_t at = in.offset();
            const int command = int(in.u8("the commands"));
            if (path_command_arity(command) == 0)
                throw record_fault(at, "command " + std::to_string(command) + " is not 1, 2 or 3");
            needed += std::size_t(path_command_arity(command));
            g.commands.push_back(command);
        }
        const std::size_t count_at = in.offset();
        const unsigned coordinates = in.u16("a coordinate count");
        if (coordinates != needed) {
            throw record_fault(count_at, "the commands take " + std::to_string(needed) +
                                             " coordinates, the record holds " +
                                             std::to_string(coordinates));
        }
        for (unsigned k = 0; k < coordinates; ++k)
            g.coordinates.push_back(in.fixed("the coordinates"));
        if (kerning) {
            const unsigned pairs = in.u16("a pair count");
            for (unsigned k = 0; k < pairs; ++k) {
                font_kerning pair;
                pair.x = in.i8("a kerning pair");
                if (vertical) pair.y = in.i8("a kerning pair");
                pair.left = static_cast<char16_t>(in.u16("a kerning pair"));
                g.kernings.push_back(pair);
            }
            if (repeated_pair(g.kernings))
                throw record_fault(in.offset(), "a kerning pair appears twice");
        }
        const std::size_t code_at = in.offset();
        g.code = static_cast<char16_t>(in.u16("a character code"));
        if (seen[g.code]) throw record_fault(code_at, "a character's glyph appears twice");
        seen[g.code] = true;
        data.glyphs.push_back(std::move(g));
    }
    if (!in.at_end()) throw record_fault(in.offset(), "bytes are left after the last glyph");
    return data;
}

}  // namespace

font_data read_font_data(script_scanner& in) {
    return font_data_text(in).read();
}

font_data read_compressed_font_data(script_scanner& in) {
    in.expect_tokens("var compressedFontData =");
    in.skip_blank();
    const char* place = in.position();
    const std::string text = in.quoted("the font data", true);
    in.expect(';', "after the font data");
    if (!in.at_end()) in.fail("unexpected " + in.next_described() + " after the font data");
    const std::vector<unsigned char> record = payload_bytes(in, place, text, true);
    try {
        return font_record(record);
    } catch (const read_error& e) {
        in.fail_at(place, std::string("in the font data, ") + e.what());
    }
}

}  // namespace smith::render
