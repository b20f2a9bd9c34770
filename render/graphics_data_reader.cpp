#include "render/graphics_data_reader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "payload/payload.h"
#include "render/record_reader.h"

namespace smith::render {
namespace {

std::uint32_t rgb_of(const record_reader::bgra& c) {
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

line_style_arguments line_style_record(record_reader& in) {
    line_style_arguments s;
    s.thickness = in.fixed("the line width");
    const record_reader::bgra c = in.colour("the line colour");
    s.colour = rgb_of(c);
    s.alpha = c.a / 255.0;
    static constexpr line_cap caps[] = {line_cap::butt, line_cap::square, line_cap::round};
    s.caps = caps[in.code("the line cap", 2)];
    static constexpr line_join joins[] = {line_join::miter, line_join::round, line_join::bevel};
    s.joints = joins[in.code("the line join", 2)];
    s.miter_limit = in.fixed("the miter limit");
    return s;
}

gradient_arguments gradient_record(record_reader& in) {
    gradient_arguments a;
    a.radial = in.code("the gradient kind", 1) == 1;
    const unsigned stops = in.u8("the stop count");
    for (unsigned i = 0; i < stops; ++i) {
        const record_reader::bgra c = in.colour("a gradient stop");
        const std::size_t at = in.offset();
        const double ratio = in.u8("a gradient stop");
        if (!a.ratios.empty() && ratio < a.ratios.back())
            throw record_fault(at, "the ratios of a gradient must not decrease");
        a.colours.push_back(rgb_of(c));
        a.alphas.push_back(c.a / 255.0);
        a.ratios.push_back(ratio);
    }
    double m[6];
    for (double& v : m) v = in.f32("the gradient matrix");
    a.matrix = agg::trans_affine(m[0], m[1], m[2], m[3], m[4], m[5]);
    static constexpr gradient_spread spreads[] = {gradient_spread::pad, gradient_spread::reflect,
                                                  gradient_spread::repeat};
    a.spread = spreads[in.code("the spread", 2)];
    a.focal_ratio = in.fixed("the focal ratio");
    return a;
}

void path_data(record_reader& in, player_graphics& graphics, std::vector<int>& commands,
               std::vector<double>& data) {
    commands.clear();
    data.clear();
    const unsigned count = in.u16("the command count");
    std::size_t needed = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t at = in.offset();
        const int command = int(in.u8("the commands"));
        if (path_command_arity(command) == 0)
            throw record_fault(at, "command " + std::to_string(command) + " is not 1, 2 or 3");
        needed += std::size_t(path_command_arity(command));
        commands.push_back(command);
    }
    const std::size_t count_at = in.offset();
    const unsigned coordinates = in.u16("the coordinate count");
    if (coordinates != needed) {
        throw record_fault(count_at, "the commands take " + std::to_string(needed) +
                                         " coordinates, the record holds " +
                                         std::to_string(coordinates));
    }
    for (unsigned i = 0; i < coordinates; ++i) data.push_back(in.fixed("the coordinates"));
    const bool even_odd = in.code("the fill rule", 1) == 1;
    graphics.draw_path(commands, data, even_odd ? fill_rule::even_odd : fill_rule::non_zero);
}

}  // namespace

double record_reader::f32(const char* what) {
    const std::size_t at = at_;
    std::uint32_t bits = u16(what);
    bits |= std::uint32_t(u16(what)) << 16;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) throw record_fault(at, std::string(what) + " is not a finite number");
    return v;
}

unsigned record_reader::code(const char* what, unsigned highest) {
    const std::size_t at = at_;
    const unsigned v = u8(what);
    if (v > highest) {
        throw record_fault(at, std::string(what) + " " + std::to_string(v) + " is not 0 to " +
                                   std::to_string(highest));
    }
    return v;
}

void replay_graphics_record(std::span<const unsigned char> record, player_graphics& graphics) {
    record_reader in(record);
    const unsigned announced = in.u16("the path count");
    unsigned paths = 0;
    std::vector<int> commands;
    std::vector<double> data;
    while (!in.at_end()) {
        const std::size_t at = in.offset();
        const unsigned tag = in.u8("a path record");
        if (tag > 3)
            throw record_fault(at, "path record tag " + std::to_string(tag) + " is not 0 to 3");
        if (tag == 0) {
            const record_reader::bgra c = in.colour("the fill colour");
            graphics.begin_fill(rgb_of(c), c.a / 255.0);
        } else if (tag == 1) {
            graphics.begin_gradient_fill(gradient_record(in));
        } else {
            graphics.line_style(line_style_record(in));
            if (tag == 3) graphics.line_gradient_style(gradient_record(in));
        }
        path_data(in, graphics, commands, data);
        if (tag <= 1) graphics.end_fill();
        ++paths;
    }
    if (paths != announced) {
        throw record_fault(0, "the record announces " + std::to_string(announced) +
                                  " paths but holds " + std::to_string(paths));
    }
    graphics.finish();
}

std::vector<unsigned char> payload_bytes(const script_scanner& in, const char* place,
                                         const std::string& text, bool url_safe) {
    std::string base64;
    base64.reserve(text.size());
    for (const char c : text)
        if (c != '\n' && c != '\r') base64 += c;
    const auto compressed = url_safe ? decode_base64url(base64) : decode_base64(base64);
    if (!compressed) {
        in.fail_at(place, std::string("the payload is not Base64 of the ") +
                              (url_safe ? "URL-safe" : "standard") + " alphabet");
    }
    std::vector<unsigned char> bytes;
    switch (inflate_payload(compressed->data(), compressed->size(), max_inflated_payload, bytes)) {
        case inflate_status::ok:
            break;
        case inflate_status::malformed:
            in.fail_at(place, "the payload is not a complete zlib stream");
        case inflate_status::too_large:
            in.fail_at(place, "the payload inflates to more than " +
                                  std::to_string(max_inflated_payload >> 20) + " MiB");
    }
    return bytes;
}

void read_compressed_graphics(script_scanner& in, player_graphics& graphics) {
    in.expect_tokens("var compressedGraphicsData =");
    in.skip_blank();
    const char* place = in.position();
    const std::string text = in.quoted("the drawing data");
    in.expect(';', "after the drawing data");
    if (!in.at_end()) in.fail("unexpected " + in.next_described() + " after the drawing data");
    const std::vector<unsigned char> record = payload_bytes(in, place, text, false);
    try {
        replay_graphics_record(record, graphics);
    } catch (const read_error& e) {
        in.fail_at(place, std::string("in the drawing data, ") + e.what());
    }
}

}  // namespace smith::render
