#include "shape_script/graphics_data_decoder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "payload/payload_decoding.h"

namespace smith::testing {
namespace {

class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == bytes_.size(); }

    unsigned u8() {
        if (pos_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[pos_++];
    }
    unsigned u16() {
        const unsigned low = u8();
        return low | u8() << 8;
    }
    int i16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16())); }
    float f32() {
        std::uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) bits |= std::uint32_t(u8()) << shift;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    DecodedColour bgra() {
        DecodedColour c;
        c.b = u8();
        c.g = u8();
        c.r = u8();
        c.a = u8();
        return c;
    }

private:
    const std::vector<unsigned char>& bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

DecodedLineStyle read_line_style(Reader& in) {
    DecodedLineStyle s;
    s.width = in.i16();
    s.colour = in.bgra();
    s.cap = in.u8();
    s.join = in.u8();
    s.miter_limit = in.i16();
    return s;
}

DecodedGradient read_gradient(Reader& in) {
    DecodedGradient g;
    g.kind = in.u8();
    const unsigned stops = in.u8();
    for (unsigned i = 0; i < stops && in.ok(); ++i) {
        DecodedStop stop;
        stop.colour = in.bgra();
        stop.ratio = in.u8();
        g.stops.push_back(stop);
    }
    for (float& v : g.matrix) v = in.f32();
    g.spread = in.u8();
    g.focal_ratio = in.i16();
    return g;
}

void read_path_data(Reader& in, DecodedPath& path) {
    const unsigned commands = in.u16();
    for (unsigned i = 0; i < commands && in.ok(); ++i) path.commands.push_back(in.u8());
    const unsigned coordinates = in.u16();
    for (unsigned i = 0; i < coordinates && in.ok(); ++i) path.coordinates.push_back(in.i16());
    path.even_odd = in.u8() == 1;
}

// Values kept in 1/32 units were truncated toward zero; the script's text of
// them has six significant digits.
CallArgument fixed_point(int units) {
    const double v = units / 32.0;
    return {v, 1 / 32.0 + 1e-5 * std::max(1.0, std::fabs(v))};
}
CallArgument exact(double v) {
    return {v, 1e-6};
}
CallArgument single(float v) {
    return {double(v), 1e-6 + std::fabs(v) * 3e-7};
}
CallArgument word(std::string w) {
    return {std::move(w), 0};
}
CallArgument rgb(const DecodedColour& c) {
    return exact(c.r << 16 | c.g << 8 | c.b);
}
CallArgument alpha(const DecodedColour& c) {
    return exact(c.a / 255.0);
}

void add_line_style(std::vector<DrawingCall>& calls, const DecodedLineStyle& s) {
    static const char* const caps[] = {"none", "square", "round"};
    static const char* const joins[] = {"miter", "round", "bevel"};
    calls.push_back({"lineStyle",
                     {fixed_point(s.width), rgb(s.colour), alpha(s.colour), word("true"),
                      word("none"), word(s.cap < 3 ? caps[s.cap] : "?"),
                      word(s.join < 3 ? joins[s.join] : "?"), fixed_point(s.miter_limit)}});
}

std::vector<CallArgument> gradient_arguments(const DecodedGradient& g) {
    static const char* const spreads[] = {"pad", "reflect", "repeat"};
    std::vector<CallArgument> a{word(g.kind == 1 ? "radial" : "linear"), word("[")};
    for (const DecodedStop& s : g.stops) a.push_back(rgb(s.colour));
    a.push_back(word("]"));
    a.push_back(word("["));
    for (const DecodedStop& s : g.stops) a.push_back(alpha(s.colour));
    a.push_back(word("]"));
    a.push_back(word("["));
    for (const DecodedStop& s : g.stops) a.push_back(exact(s.ratio));
    a.push_back(word("]"));
    for (float v : g.matrix) a.push_back(single(v));
    a.push_back(word(g.spread < 3 ? spreads[g.spread] : "?"));
    a.push_back(word("rgb"));
    a.push_back(fixed_point(g.focal_ratio));
    return a;
}

DrawingCall draw_path(const DecodedPath& p) {
    DrawingCall call{"drawPath", {word("[")}};
    for (unsigned c : p.commands) call.arguments.push_back(exact(c));
    call.arguments.push_back(word("]"));
    call.arguments.push_back(word("["));
    for (int v : p.coordinates) call.arguments.push_back(fixed_point(v));
    call.arguments.push_back(word("]"));
    call.arguments.push_back(word(p.even_odd ? "evenOdd" : "nonZero"));
    return call;
}

// Splits the text between a call's parentheses into numbers and words.
std::vector<CallArgument> parse_arguments(const std::string& text) {
    std::vector<CallArgument> arguments;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ',' || c == ' ' || c == '(' || c == ')') {
            ++i;
        } else if (c == '[' || c == ']') {
            arguments.push_back(word(std::string(1, c)));
            ++i;
        } else if (c == '"') {
            const std::size_t end = text.find('"', i + 1);
            arguments.push_back(word(text.substr(i + 1, end - i - 1)));
            i = end + 1;
        } else if (c == '$') {
            i = text.find('(', i) + 1;  // $.toIntVector( and the like wrap one argument
        } else if (text.compare(i, 4, "true") == 0) {
            arguments.push_back(word("true"));
            i += 4;
        } else {
            char* end = nullptr;
            const double v = text.compare(i, 2, "0x") == 0
                                 ? double(std::strtoul(text.c_str() + i + 2, &end, 16))
                                 : std::strtod(text.c_str() + i, &end);
            CallArgument number;  // the script's own text: no tolerance of its own
            number.value = v;
            arguments.push_back(std::move(number));
            i = static_cast<std::size_t>(end - text.c_str());
        }
    }
    return arguments;
}

std::string describe(const CallArgument& a) {
    if (const auto* w = std::get_if<std::string>(&a.value)) return "\"" + *w + "\"";
    std::ostringstream s;
    s.precision(10);
    s << std::get<double>(a.value);
    return s.str();
}

bool agree(const CallArgument& a, const CallArgument& b) {
    if (a.value.index() != b.value.index()) return false;
    if (a.value.index() == 1) return a.value == b.value;
    const double x = std::get<double>(a.value), y = std::get<double>(b.value);
    return std::fabs(x - y) <= std::max(a.tolerance, b.tolerance);
}

}  // namespace

std::optional<DecodedGraphics> decode_graphics_data(const std::vector<unsigned char>& bytes) {
    Reader in(bytes);
    DecodedGraphics graphics;
    graphics.path_count = in.u16();
    while (in.ok() && !in.at_end()) {
        DecodedPath path;
        path.tag = in.u8();
        switch (path.tag) {
            case 0:
                path.fill = in.bgra();
                break;
            case 1:
                path.gradient = read_gradient(in);
                break;
            case 2:
                path.line_style = read_line_style(in);
                break;
            case 3:
                path.line_style = read_line_style(in);
                path.gradient = read_gradient(in);
                break;
            default:
                return std::nullopt;
        }
        read_path_data(in, path);
        graphics.paths.push_back(std::move(path));
    }
    if (!in.ok() || graphics.paths.size() != graphics.path_count) return std::nullopt;
    return graphics;
}

std::optional<DecodedGraphics> decode_compressed_line(const std::string& line) {
    const std::string head = "var compressedGraphicsData = '", tail = "';\n";
    if (line.size() < head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
        return std::nullopt;
    }
    const auto compressed =
        decode_base64(line.substr(head.size(), line.size() - head.size() - tail.size()));
    if (!compressed) return std::nullopt;
    const auto record = inflate_payload(*compressed);
    if (!record) return std::nullopt;
    return decode_graphics_data(*record);
}

std::vector<DrawingCall> drawing_calls(const DecodedGraphics& graphics) {
    std::vector<DrawingCall> calls;
    for (const DecodedPath& p : graphics.paths) {
        if (p.tag == 0) calls.push_back({"beginFill", {rgb(p.fill), alpha(p.fill)}});
        if (p.tag == 1) calls.push_back({"beginGradientFill", gradient_arguments(*p.gradient)});
        if (p.line_style) add_line_style(calls, *p.line_style);
        if (p.tag == 3) calls.push_back({"lineGradientStyle", gradient_arguments(*p.gradient)});
        calls.push_back(draw_path(p));
        if (p.tag <= 1) calls.push_back({"endFill", {}});
    }
    return calls;
}

std::vector<DrawingCall> script_calls(const std::string& script) {
    std::vector<DrawingCall> calls;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of('\t');
        if (line.compare(start, 2, "g.") != 0) continue;
        const std::size_t open = line.find('(', start);
        DrawingCall call{line.substr(start + 2, open - start - 2),
                         parse_arguments(line.substr(open + 1, line.rfind(");") - open - 1))};
        if (call.name == "beginFill" && call.arguments.size() == 1) {
            call.arguments.push_back({1.0, 0});
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

std::string compare_calls(const std::vector<DrawingCall>& script,
                          const std::vector<DrawingCall>& decoded) {
    for (std::size_t i = 0; i < std::max(script.size(), decoded.size()); ++i) {
        if (i >= script.size()) return "extra decoded call " + decoded[i].name;
        if (i >= decoded.size()) return "script call " + script[i].name + " not decoded";
        const DrawingCall &s = script[i], &d = decoded[i];
        const std::string where = "call " + std::to_string(i) + " " + s.name;
        if (s.name != d.name) return where + " decoded as " + d.name;
        if (s.arguments.size() != d.arguments.size()) {
            return where + ": " + std::to_string(s.arguments.size()) + " arguments, decoded " +
                   std::to_string(d.arguments.size());
        }
        for (std::size_t k = 0; k < s.arguments.size(); ++k) {
            if (!agree(s.arguments[k], d.arguments[k])) {
                return where + " argument " + std::to_string(k) + ": " + describe(s.arguments[k]) +
                       ", decoded " + describe(d.arguments[k]);
            }
        }
    }
    return {};
}

}  // namespace smith::testing
