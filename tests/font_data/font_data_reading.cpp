#include "font_data/font_data_reading.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "payload/payload_decoding.h"

namespace smith::testing {

namespace {

class ByteReader {
public:
    explicit ByteReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    std::uint32_t unsignedLE(int n) {
        if (pos_ + n > bytes_.size()) {
            ok_ = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(unsignedLE(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsignedLE(2)); }
    std::int16_t i16() { return static_cast<std::int16_t>(unsignedLE(2)); }
    std::int8_t i8() { return static_cast<std::int8_t>(unsignedLE(1)); }
    float f32() {
        const std::uint32_t bits = unsignedLE(4);
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Reads "[a,b,c]" numbers after `key` in line; false when the key is absent.
bool numbersAfter(const std::string& line, const std::string& key, std::vector<double>& out) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return false;
    const std::size_t open = line.find('[', at);
    const std::size_t close = line.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return false;
    const std::string list = line.substr(open + 1, close - open - 1);
    const char* p = list.c_str();
    while (*p) {
        char* end = nullptr;
        out.push_back(std::strtod(p, &end));
        if (end == p) return false;
        p = *end == ',' ? end + 1 : end;
    }
    return true;
}

double numberAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::strtod(line.c_str() + at + key.size(), nullptr);
}

// A key as written: one character, or \x and hexadecimal digits.
char16_t readKey(std::u16string_view text, std::size_t& pos) {
    if (text.substr(pos, 2) == u"\\x") {
        std::size_t end = pos + 2;
        unsigned value = 0;
        while (end < text.size() && text[end] < 0x80 &&
               std::isxdigit(static_cast<unsigned char>(text[end]))) {
            const char digit[2] = {static_cast<char>(text[end]), 0};
            value = value * 16 + static_cast<unsigned>(std::strtoul(digit, nullptr, 16));
            ++end;
        }
        pos = end;
        return static_cast<char16_t>(value);
    }
    return text[pos++];
}

}  // namespace

std::optional<std::vector<unsigned char>> recordBytes(std::u16string_view text) {
    constexpr std::u16string_view kStart = u"var compressedFontData = '";
    const std::size_t start = text.find(kStart);
    if (start == std::u16string_view::npos) return std::nullopt;
    const std::size_t end = text.find(u"';", start);
    if (end == std::u16string_view::npos) return std::nullopt;
    std::string base64;
    for (char16_t c : text.substr(start + kStart.size(), end - start - kStart.size()))
        if (c != u'\n') base64.push_back(static_cast<char>(c));
    const std::optional<std::vector<unsigned char>> compressed = decode_base64(base64);
    if (!compressed) return std::nullopt;
    return inflate_payload(*compressed);
}

std::optional<FontRecordData> parseFontRecord(const std::vector<unsigned char>& bytes) {
    ByteReader r(bytes);
    FontRecordData d;
    d.kerningFlag = r.u8();
    d.verticalFlag = r.u8();
    d.size = r.u16();
    d.underlinePosition = r.f32();
    d.underlineThickness = r.f32();
    d.width = r.u16();
    d.height = r.u16();
    d.ascender = r.u16();
    d.descender = r.i16();
    const std::uint16_t count = r.u16();
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        RecordGlyph g;
        g.advanceHori = r.u16();
        if (d.verticalFlag) g.advanceVert = r.u16();
        const std::uint16_t commands = r.u16();
        for (std::uint16_t k = 0; k < commands; ++k) g.commands.push_back(r.u8());
        const std::uint16_t coordinates = r.u16();
        for (std::uint16_t k = 0; k < coordinates; ++k) g.coordinates.push_back(r.i16());
        if (d.kerningFlag) {
            const std::uint16_t pairs = r.u16();
            for (std::uint16_t k = 0; k < pairs; ++k) {
                RecordPair p;
                p.x = r.i8();
                if (d.verticalFlag) p.y = r.i8();
                p.leftChar = r.u16();
                g.pairs.push_back(p);
            }
        }
        g.charCode = r.u16();
        d.glyphs.push_back(std::move(g));
    }
    if (!r.ok() || !r.atEnd()) return std::nullopt;
    return d;
}

std::optional<std::vector<TextGlyph>> parseCompactFontData(std::u16string_view text) {
    std::vector<TextGlyph> glyphs;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find(u"\r\n", lineStart);
        if (lineEnd == std::u16string_view::npos) lineEnd = text.size();
        const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (line.substr(0, 2) != u"\t'" || line.find(u"':{h:") == std::u16string_view::npos)
            continue;
        TextGlyph g;
        std::size_t pos = 2;
        g.charCode = readKey(line, pos);
        const std::size_t kerningsAt = line.find(u",k:{");
        if (kerningsAt == std::u16string_view::npos) return std::nullopt;
        const std::string body = narrow(line.substr(pos, kerningsAt - pos));
        g.advanceHori = numberAfter(body, "h:");
        g.advanceVert = numberAfter(body, ",v:");
        std::vector<double> commands;
        if (body.find("c:null") == std::string::npos) {
            if (!numbersAfter(body, "c:", commands) || !numbersAfter(body, "p:", g.coordinates))
                return std::nullopt;
        }
        for (double c : commands) g.commands.push_back(static_cast<int>(c));
        // Pairs: 'L':{x: n,y: n} separated by commas.
        std::size_t p = kerningsAt + 4;
        while (p < line.size() && line[p] == u'\'') {
            ++p;
            TextPair pair;
            pair.leftChar = readKey(line, p);
            const std::size_t close = line.find(u'}', p);
            if (close == std::u16string_view::npos) return std::nullopt;
            const std::string values = narrow(line.substr(p, close - p));
            pair.x = numberAfter(values, "{x: ");
            pair.y = numberAfter(values, ",y: ");
            g.pairs.push_back(pair);
            p = close + 1;
            if (p < line.size() && line[p] == u',') ++p;
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

}  // namespace smith::testing
