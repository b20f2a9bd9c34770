#include "font_data/font_exporter.h"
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

    void glyph(const ExportedGlyph& g) {
        if (options_.indent)
            indentedGlyph(g);
        else
            compactGlyph(g);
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

    bool writesPairs(const ExportedGlyph& g) const {
        return options_.kerning && !g.kernings.empty();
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

    void indentedGlyph(const ExportedGlyph& g) {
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
        if (!g.outline.vertices.empty()) {
            const PathTexts texts = formatPathVectors(g.outline);
            field(keys_.commands, [&] { out_ += texts.commands; });
            field(keys_.paths, [&] { out_ += texts.coordinates; });
        } else {
            field(keys_.commands, [&] { out_ += u"null"; });
            field(keys_.paths, [&] { out_ += u"null"; });
        }
        out_ += u"\t\t";
        out_ += keys_.kernings;
        if (!writesPairs(g)) {
            out_ += u": {}";
            out_ += br;
        } else {
            out_ += u":";
            out_ += br;
            out_ += u"\t\t{";
            out_ += br;
            for (std::size_t i = 0; i < g.kernings.size(); ++i) {
                if (i) {
                    out_ += u",";
                    out_ += br;
                }
                out_ += u"\t\t\t'";
                out_ += FontExporter::escapeKeyChar(g.kernings[i].leftChar);
                pairValues(g.kernings[i], u"': {x: ", u", y: ");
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

    void compactGlyph(const ExportedGlyph& g) {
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
        if (!g.outline.vertices.empty()) {
            const PathTexts texts = formatPathVectors(g.outline);
            out_ += keys_.commands;
            out_ += u":";
            out_ += texts.commands;
            out_ += u",";
            out_ += keys_.paths;
            out_ += u":";
            out_ += texts.coordinates;
            out_ += u",";
        } else {
            out_ += keys_.commands;
            out_ += u":null,";
            out_ += keys_.paths;
            out_ += u":null,";
        }
        out_ += keys_.kernings;
        if (writesPairs(g)) {
            out_ += u":{";
            for (std::size_t i = 0; i < g.kernings.size(); ++i) {
                if (i) out_ += u",";
                out_ += u"'";
                out_ += FontExporter::escapeKeyChar(g.kernings[i].leftChar);
                pairValues(g.kernings[i], u"':{x: ", u",y: ");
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

// Room for the text of the glyphs, so that the buffer of a large character set
// is not copied again and again as it grows: about 12 characters per outline
// number, 24 per kerning pair and 160 for the rest of a glyph.
std::size_t estimatedTextSize(const std::vector<ExportedGlyph>& glyphs) {
    std::size_t size = 512;
    for (const ExportedGlyph& g : glyphs)
        size += 160 + 24 * g.outline.vertices.size() + 24 * g.kernings.size();
    return size;
}

}  // namespace

bool FontExporter::writeFontData(std::u16string_view chars, const FontSource& font,
                                 std::u16string& sink, const FontExportOptions& options,
                                 FontExportFailure* failure) const {
    const CollectedGlyphs collected = collectGlyphs(chars, font, options);
    if (failure) *failure = FontExportFailure::None;
    if (collected.glyphs.empty()) {
        if (failure) *failure = FontExportFailure::NothingConverted;
        return false;
    }
    if (!collected.unconverted.empty()) writeUnconvertedComment(sink, collected.unconverted);

    sink.reserve(sink.size() + estimatedTextSize(collected.glyphs));
    sink += u"var fontData =";
    sink += kLineBreak;
    sink += u"{";
    sink += kLineBreak;
    FontDataWriter writer(sink, options);
    writer.header(font, collected.glyphs.size());
    for (std::size_t i = 0; i < collected.glyphs.size(); ++i) {
        if (i) {
            sink += u",";
            sink += kLineBreak;
        }
        writer.glyph(collected.glyphs[i]);
    }
    sink += kLineBreak;
    sink += u"};";
    sink += kLineBreak;
    return true;
}

}  // namespace smith
