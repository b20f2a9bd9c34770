#include "font_data/path_vectors.h"

#include "core/cubic_to_quadratics.h"
#include "core/number_format.h"

namespace smith {

namespace {

point toPixels(const OutlineVertex& v) {
    return point{v.x / 64.0, v.y / 64.0};
}

// ASCII text widened in one pass: far cheaper than a character at a time.
std::u16string widenAscii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

void buildPathVectors(const GlyphOutline& outline, std::vector<std::int32_t>& commands,
                      std::vector<double>& coordinates) {
    const std::vector<OutlineVertex>& v = outline.vertices;
    point current{0, 0};
    for (std::size_t i = 0; i < v.size(); ++i) {
        const point p = toPixels(v[i]);
        switch (v[i].kind) {
            case VertexKind::MoveTo:
            case VertexKind::LineTo:
                commands.push_back(v[i].kind == VertexKind::MoveTo ? 1 : 2);
                coordinates.insert(coordinates.end(), {p.x, p.y});
                current = p;
                break;
            case VertexKind::Curve3: {
                if (i + 1 >= v.size()) return;
                const point end = toPixels(v[++i]);
                commands.push_back(3);
                coordinates.insert(coordinates.end(), {p.x, p.y, end.x, end.y});
                current = end;
                break;
            }
            case VertexKind::Curve4: {
                if (i + 2 >= v.size()) return;
                const point c2 = toPixels(v[i + 1]);
                const point end = toPixels(v[i + 2]);
                i += 2;
                cubic_to_quadratics(current, p, c2, end,
                                    [&](double cx, double cy, double ex, double ey) {
                                        commands.push_back(3);
                                        coordinates.insert(coordinates.end(), {cx, cy, ex, ey});
                                    });
                current = end;
                break;
            }
        }
    }
}

void appendIntVectorText(std::string& out, std::span<const std::int32_t> commands) {
    out += "$.toIntVector([";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (i) out += ',';
        const std::int32_t c = commands[i];
        if (c >= 0 && c <= 9) {  // drawPath commands are 1, 2 and 3
            out += static_cast<char>('0' + c);
        } else {
            out += std::to_string(c);
        }
    }
    out += "])";
}

void appendNumberVectorText(std::string& out, std::span<const double> coordinates) {
    out += "$.toNumberVector([";
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        if (i) out += ',';
        append_general(out, coordinates[i]);
    }
    out += "])";
}

PathTexts formatPathVectors(const GlyphOutline& outline) {
    std::vector<std::int32_t> commands;
    std::vector<double> coordinates;
    buildPathVectors(outline, commands, coordinates);

    std::string text;
    appendIntVectorText(text, commands);
    PathTexts texts;
    texts.commands = widenAscii(text);
    text.clear();
    appendNumberVectorText(text, coordinates);
    texts.coordinates = widenAscii(text);
    return texts;
}

}  // namespace smith
