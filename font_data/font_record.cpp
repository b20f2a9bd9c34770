#include "font_data/font_record.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "font_data/path_vectors.h"

namespace smith {

namespace {

// Appends little-endian fields and remembers whether any value was out of
// its field's range.
class RecordBuilder {
public:
    bool ok() const { return ok_; }
    std::vector<unsigned char>& bytes() { return bytes_; }

    void u8(std::uint8_t v) { bytes_.push_back(v); }

    // A value written into `bytes` bytes, checked against [lo, hi]; doubles
    // are compared before any conversion, so even NaN or a huge value is
    // refused rather than converted.
    void field(double v, double lo, double hi, int bytes) {
        if (!(v >= lo && v <= hi)) {
            ok_ = false;
            v = 0;
        }
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
        for (int i = 0; i < bytes; ++i)
            bytes_.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    void u16(double v) { field(v, 0, 65535, 2); }
    void i16(double v) { field(v, -32768, 32767, 2); }
    void i8(double v) { field(v, -128, 127, 1); }

    void f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }

private:
    std::vector<unsigned char> bytes_;
    bool ok_ = true;
};

}  // namespace

std::optional<std::vector<unsigned char>> buildFontRecord(const std::vector<ExportedGlyph>& glyphs,
                                                          const FontSource& font,
                                                          const FontExportOptions& options) {
    RecordBuilder r;
    r.u8(options.kerning ? 1 : 0);
    r.u8(options.verticalInfo ? 1 : 0);
    r.u16(font.size);
    r.f32(underlineBelowBaseline(font));
    r.f32(underlineHalfThickness(font));
    r.u16(font.width);
    r.u16(font.height);
    r.u16(font.ascender);
    r.i16(font.descender);
    r.u16(static_cast<double>(glyphs.size()));

    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
    for (const ExportedGlyph& g : glyphs) {
        r.u16(std::trunc(g.advanceHori));
        if (options.verticalInfo) r.u16(std::trunc(g.advanceVert));
        commands.clear();
        coordinates.clear();
        buildPathVectors(g.outline, commands, coordinates);
        r.u16(static_cast<double>(commands.size()));
        for (std::int32_t c : commands) r.u8(static_cast<std::uint8_t>(c));
        r.u16(static_cast<double>(coordinates.size()));
        for (double v : coordinates) r.i16(std::trunc(v * 32));
        if (options.kerning) {
            r.u16(static_cast<double>(g.kernings.size()));
            for (const KerningEntry& e : g.kernings) {
                r.i8(std::trunc(e.x));
                if (options.verticalInfo) r.i8(std::trunc(e.y));
                r.u16(e.leftChar);
            }
        }
        r.u16(g.charCode);
        if (!r.ok()) return std::nullopt;
    }
    if (!r.ok()) return std::nullopt;
    return std::move(r.bytes());
}

}  // namespace smith
