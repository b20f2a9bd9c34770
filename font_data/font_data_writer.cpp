#include <optional>
#include <span>
#include <vector>

#include "font_data/font_exporter.h"
#include "font_data/glyph_set.h"
#include "font_data/path_vectors.h"
#include "font_data/text_append.h"

namespace smith {

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// The output's keys by their long names; the short set replaces each one.
struct KeyNames {
    std::u16string_view size, underlinePosition, underlineThickness, width, height, glyphCount,
        ascender, descender, advanceHori, advanceVert, commands, paths, kernings;
};

constexpr KeyNames kLongNames{
    u"size",        u"underlinePosition", u"underlineThickness", u"width",
    u"height",      u"glyphCount",        u"ascender",           u"descender",
    u"advanceHori", u"advanceVert",       u"commands",           u"paths",
    u"kernings"};
constexpr KeyNames kShortNames{u"sz", u"up", u"ut", u"wh", u"ht", u"gc", u"ac",
                               u"dc", u"h",  u"v",  u"c",  u"p",  u"k"};

class FontDataWriter {
public:
    FontDataWriter(std::u16string& out, const FontExportOptions& options)
        : out_(out),
          options_(options),
          keys_(options.shortNames ? kShortNames : kLongNames),
          colon_(options.indent ? u": " : u":") {}

    void header(const FontSource& font, std::size_t glyphCount) {
        headerLine(keys_.size, [&] { appendInteger(out_, font.size); });
        headerLine(keys_.underlinePosition, [&] {
            appendNumber(out_, static_cast<float>(font.ascender) + underlineBelowBaseline(font));
        });
        headerLine(keys_.underlineThickness,
                   [&] { appendNumber(out_, underlineHalfThickness(font)); });
        headerLine(keys_.width, [&] { appendInteger(out_, font.width); });
        headerLine(keys_.height, [&] { appendInteger(out_, font.height); });
        headerLine(keys_.glyphCount,
                   [&] { appendInteger(out_, static_cast<long long>(glyphCount)); });
        headerLine(keys_.ascender, [&] { appendInteger(out_, font.ascender); });
        headerLine(keys_.descender, [&] { appendInteger(out_, font.descender); });
    }

    void glyph(const GlyphSet& set, const GlyphSet::Glyph& g) {
        buildPath(set.outlines, g.outline);
        if (options_.indent)
            indentedGlyph(g, set.kerningsOf(g));
        else
            compactGlyph(g, set.kerningsOf(g));
    }

private:
    template <class WriteValue>
    void headerLine(std::u16string_view key, WriteValue writeValue) {
        out_ += u"\t";
        out_ += key;
        out_ += colon_;
        writeValue();
        out_ += u",";
        out_ += kLineBreak;
    }

    bool writesPairs(std::span<const KerningEntry> pairs) const {
        return options_.kerning && !pairs.empty();
    }

    // The drawPath commands and coordinates of one outline, in lists reused
    // from glyph to glyph.
    void buildPath(const OutlineStore& outlines, const OutlineStore::Ref& ref) {
        outlines.read(ref, outline_.vertices);
        commands_.clear();
        coordinates_.clear();
        buildPathVectors(outline_, commands_, coordinates_);
    }

    // The texts formatPathVectors gives, built narrow and widened once.
    void commandsText() {
        narrow_.clear();
        appendIntVectorText(narrow_, commands_);
        appendAscii(out_, narrow_);
    }

    void coordinatesText() {
        narrow_.clear();
        appendNumberVectorText(narrow_, coordinates_);
        appendAscii(out_, narrow_);
    }

    // The key's closing apostrophe and the values; the separators differ
    // between the two layouts.
    void pairValues(const KerningEntry& e, std::u16string_view opening,
                    std::u16string_view ySeparator) {
        out_ += opening;
        appendNumber(out_, e.x);
        if (options_.verticalInfo) {
            out_ += ySeparator;
            appendNumber(out_, e.y);
        }
        out_ += u"}";
    }

    void indentedGlyph(const GlyphSet::Glyph& g, std::span<const KerningEntry> pairs) {
        const std::u16string_view br = kLineBreak;
        out_ += u"\t'";
        out_ += FontExporter::escapeKeyChar(g.charCode);
        out_ += u"':";
        out_ += br;
        out_ += u"\t{";
        out_ += br;
        field(keys_.advanceHori, [&] { appendNumber(out_, g.advanceHori); });
        if (options_.verticalInfo)
            field(keys_.advanceVert, [&] { appendNumber(out_, g.advanceVert); });
        if (!outline_.vertices.empty()) {
            field(keys_.commands, [&] { commandsText(); });
            field(keys_.paths, [&] { coordinatesText(); });
        } else {
            field(keys_.commands, [&] { out_ += u"null"; });
            field(keys_.paths, [&] { out_ += u"null"; });
        }
        out_ += u"\t\t";
        out_ += keys_.kernings;
        if (!writesPairs(pairs)) {
            out_ += u": {}";
            out_ += br;
        } else {
            out_ += u":";
            out_ += br;
            out_ += u"\t\t{";
            out_ += br;
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                if (i) {
                    out_ += u",";
                    out_ += br;
                }
                out_ += u"\t\t\t'";
                out_ += FontExporter::escapeKeyChar(pairs[i].leftChar);
                pairValues(pairs[i], u"': {x: ", u", y: ");
            }
            out_ += br;
            out_ += u"\t\t}";
            out_ += br;
        }
        out_ += u"\t}";
    }

    template <class WriteValue>
    void field(std::u16string_view key, WriteValue writeValue) {
        out_ += u"\t\t";
        out_ += key;
        out_ += u": ";
        writeValue();
        out_ += u",";
        out_ += kLineBreak;
    }

    void compactGlyph(const GlyphSet::Glyph& g, std::span<const KerningEntry> pairs) {
        out_ += u"\t'";
        out_ += FontExporter::escapeKeyChar(g.charCode);
        out_ += u"':{";
        out_ += keys_.advanceHori;
        out_ += u":";
        appendNumber(out_, g.advanceHori);
        out_ += u",";
        if (options_.verticalInfo) {
            out_ += keys_.advanceVert;
            out_ += u":";
            appendNumber(out_, g.advanceVert);
            out_ += u",";
        }
        if (!outline_.vertices.empty()) {
            out_ += keys_.commands;
            out_ += u":";
            commandsText();
            out_ += u",";
            out_ += keys_.paths;
            out_ += u":";
            coordinatesText();
            out_ += u",";
        } else {
            out_ += keys_.commands;
            out_ += u":null,";
            out_ += keys_.paths;
            out_ += u":null,";
        }
        out_ += keys_.kernings;
        if (writesPairs(pairs)) {
            out_ += u":{";
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                if (i) out_ += u",";
                out_ += u"'";
                out_ += FontExporter::escapeKeyChar(pairs[i].leftChar);
                pairValues(pairs[i], u"':{x: ", u",y: ");
            }
            out_ += u"}";
        } else {
            out_ += u":{}";
        }
        out_ += u"}";
    }

    std::u16string& out_;
    const FontExportOptions& options_;
    const KeyNames& keys_;
    std::u16string_view colon_;
    GlyphOutline outline_;
    std::vector<std::int32_t> commands_;
    std::vector<double> coordinates_;
    std::string narrow_;
};

}  // namespace

std::u16string FontExporter::escapeKeyChar(char16_t c) {
    switch (c) {
        case u'"':
            return u"\\x22";
        case u'\'':
            return u"\\x27";
        case u'/':
            return u"\\x2f";
        case u'\\':
            return u"\\x5c";
        default:
            return std::u16string(1, c);
    }
}

void FontExporter::writeUnconvertedComment(std::u16string& sink, std::u16string_view chars) {
    sink += u"// 以下文字无法被转换（共";
    appendInteger(sink, static_cast<long long>(chars.size()));
    sink += u"个字）:";
    sink += kLineBreak;
    sink += u"// ";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i) sink += u"、";
        sink += u"'";
        sink.push_back(chars[i]);
        sink += u"'";
    }
    sink += kLineBreak;
}

namespace {

// The text goes to a streaming sink in pieces of about this many code units
// (64 KiB of file bytes); a glyph is never split between pieces.
constexpr std::size_t kPieceUnits = 32 * 1024;

// Room for the text of the glyphs, so that the buffer of a large character set
// is not copied again and again as it grows: about 12 characters per outline
// number, 24 per kerning pair and 160 for the rest of a glyph.
std::size_t estimatedTextSize(const GlyphSet& set) {
    return 512 + 160 * set.glyphs.size() + 24 * set.outlines.vertexCount() +
           24 * set.kernings.size();
}

// The fontData object of set appended to out. With a flush, out is handed to
// it and emptied whenever it holds a piece's worth, and once at the end; false
// as soon as flush refuses a piece.
bool writeFontDataText(const GlyphSet& set, const FontSource& font,
                       const FontExportOptions& options, std::u16string& out,
                       const FontTextSink* flush) {
    auto handOn = [&](std::size_t atLeast) {
        if (!flush || out.size() < atLeast) return true;
        const bool accepted = (*flush)(out);
        out.clear();
        return accepted;
    };
    out += u"var fontData =";
    out += kLineBreak;
    out += u"{";
    out += kLineBreak;
    FontDataWriter writer(out, options);
    writer.header(font, set.glyphs.size());
    for (std::size_t i = 0; i < set.glyphs.size(); ++i) {
        if (i) {
            out += u",";
            out += kLineBreak;
        }
        writer.glyph(set, set.glyphs[i]);
        if (!handOn(kPieceUnits)) return false;
    }
    out += kLineBreak;
    out += u"};";
    out += kLineBreak;
    return handOn(1);
}

// The glyphs of chars, or nullopt (failure NothingConverted) when none converts.
std::optional<GlyphSet> convertibleGlyphs(std::u16string_view chars, const FontSource& font,
                                          const FontExportOptions& options,
                                          FontExportFailure* failure) {
    if (failure) *failure = FontExportFailure::None;
    GlyphSet set = collectGlyphSet(chars, font, options);
    if (!set.glyphs.empty()) return set;
    if (failure) *failure = FontExportFailure::NothingConverted;
    return std::nullopt;
}

}  // namespace

bool FontExporter::writeFontData(std::u16string_view chars, const FontSource& font,
                                 std::u16string& sink, const FontExportOptions& options,
                                 FontExportFailure* failure) const {
    const std::optional<GlyphSet> set = convertibleGlyphs(chars, font, options, failure);
    if (!set) return false;
    if (!set->unconverted.empty()) writeUnconvertedComment(sink, set->unconverted);
    sink.reserve(sink.size() + estimatedTextSize(*set));
    return writeFontDataText(*set, font, options, sink, nullptr);
}

bool FontExporter::writeFontData(std::u16string_view chars, const FontSource& font,
                                 const FontTextSink& sink, const FontExportOptions& options,
                                 FontExportFailure* failure) const {
    const std::optional<GlyphSet> set = convertibleGlyphs(chars, font, options, failure);
    if (!set) return false;
    std::u16string piece;
    piece.reserve(2 * kPieceUnits);
    if (!set->unconverted.empty()) writeUnconvertedComment(piece, set->unconverted);
    if (writeFontDataText(*set, font, options, piece, &sink)) return true;
    if (failure) *failure = FontExportFailure::Output;
    return false;
}

}  // namespace smith
