#include "shape_script/graphics_data.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "core/number_format.h"
#include "payload/payload.h"
#include "shape_script/gradient_arguments.h"
#include "shape_script/shape_script_error.h"
#include "shape_script/shape_script_file.h"
#include "shape_script/store_reading.h"

namespace smith {
namespace {

enum : std::uint8_t {
    tag_fill = 0,
    tag_gradient_fill = 1,
    tag_stroke = 2,
    tag_gradient_stroke = 3
};

[[noreturn]] void refuse(const std::string& what) {
    throw shape_script_error("write_compressed_data: " + what);
}

// Appends little-endian fields and refuses values their field cannot hold, so
// a decoder never reads a wrapped-around number.
// Collects the record's bytes; with a compressor, hands them on in pieces of
// 64 KiB or more, so the whole record is never held.
class RecordWriter {
public:
    explicit RecordWriter(payload_compressor* compressor = nullptr) : compressor_(compressor) {}

    void u8(unsigned v) { bytes_.push_back(static_cast<unsigned char>(v)); }

    void u16(std::size_t v, const char* what) {
        if (v > 0xFFFF) refuse(std::string(what) + " " + std::to_string(v) + " exceeds 65535");
        u8(v & 0xFF);
        u8(v >> 8);
    }

    // Fixed point with five fractional bits, truncated toward zero.
    void fixed(double v, const char* what) {
        const double scaled = std::trunc(v * 32);
        if (!(scaled >= -32768 && scaled <= 32767)) {
            refuse(std::string(what) + " " + format_general(v) +
                   " is outside the range -1024 to 1023.97");
        }
        const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
        u8(bits & 0xFF);
        u8(bits >> 8);
    }

    void f32(double v) {
        const float single = static_cast<float>(v);
        std::uint32_t bits;
        std::memcpy(&bits, &single, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) u8((bits >> shift) & 0xFF);
    }

    void bgra(const agg::rgba8& c) {
        u8(c.b);
        u8(c.g);
        u8(c.r);
        u8(c.a);
    }

    std::vector<unsigned char>& bytes() { return bytes_; }

    /// Between records: passes a full piece on to the compressor.
    void spill() {
        if (compressor_ && bytes_.size() >= 64 * 1024) pass_on();
    }

    /// Passes the rest on and ends the compressed stream.
    void finish_compression() {
        pass_on();
        if (!compressor_->finish()) compression_failed();
    }

private:
    void pass_on() {
        if (!compressor_->add(bytes_.data(), bytes_.size())) compression_failed();
        bytes_.clear();
    }

    [[noreturn]] void compression_failed() {
        refuse("compression failed (zlib error " + std::to_string(compressor_->status()) + ")");
    }

    payload_compressor* compressor_;
    std::vector<unsigned char> bytes_;
};

void write_path_data(RecordWriter& out, const smith::svg::path_store& store,
                     const smith::svg::path_attributes& attr, PathSegments& segments) {
    collect_path_segments(store, attr, segments);
    out.u16(segments.commands.size(), "command count");
    for (std::int32_t command : segments.commands) out.u8(static_cast<unsigned>(command));
    out.u16(segments.coordinates.size(), "coordinate count");
    for (double v : segments.coordinates) out.fixed(v, "coordinate");
    out.u8(attr.even_odd_flag ? 1 : 0);
}

void write_line_style_record(RecordWriter& out, const smith::svg::path_attributes& attr) {
    out.fixed(attr.stroke_width, "stroke width");
    out.bgra(attr.stroke_color);
    if (attr.line_cap >= 0 && attr.line_cap <= 2) out.u8(static_cast<unsigned>(attr.line_cap));
    // AGG's joins 0 miter, 1 miter revert, 2 round, 3 bevel, 4 miter round.
    static const unsigned joins[] = {0, 0, 1, 2, 0};
    if (attr.line_join >= 0 && attr.line_join <= 4) out.u8(joins[attr.line_join]);
    out.fixed(attr.miter_limit, "miter limit");
}

void write_gradient_record(RecordWriter& out, const smith::svg::gradient& gradient) {
    out.u8(gradient.type == 1 ? 1 : 0);
    if (gradient.stops.size() > 255) {
        refuse("gradient \"" + gradient.id + "\" has " + std::to_string(gradient.stops.size()) +
               " stops, more than 255");
    }
    out.u8(static_cast<unsigned>(gradient.stops.size()));
    for (const smith::svg::GradientStop& stop : gradient.stops) {
        out.bgra(stop.colour);
        const int ratio = stop_ratio(stop);
        if (ratio < 0 || ratio > 255) {
            refuse("gradient \"" + gradient.id + "\" has a stop offset " +
                   format_general(stop.offset) + " outside 0 to 1");
        }
        out.u8(static_cast<unsigned>(ratio));
    }
    const agg::trans_affine& m = gradient.matrix;
    for (double v : {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty}) out.f32(v);
    if (gradient.spread >= 0 && gradient.spread <= 2)
        out.u8(static_cast<unsigned>(gradient.spread));
    out.fixed(written_focal_ratio(gradient), "focal ratio");
}

// The record: the path count, then one record per drawn path. The count is
// known before the records are written (every path with a paint gets one), so
// the record can be written front to back; a count too large for its field is
// refused after the records, as their own errors come first.
void write_graphics_data(const smith::svg::path_store& store, RecordWriter& out) {
    std::size_t records = 0;
    for (unsigned i = 0; i < store.attribute_count(); ++i)
        if (path_paint(store, store.attribute(i)).kind != PathPaint::none) ++records;
    out.u8(records & 0xFF);
    out.u8((records >> 8) & 0xFF);
    PathSegments segments;  // one set of lists for every path
    for (unsigned i = 0; i < store.attribute_count(); ++i) {
        const smith::svg::path_attributes& attr = store.attribute(i);
        const PathPaint paint = path_paint(store, attr);
        if (paint.kind == PathPaint::none) continue;
        if (paint.kind == PathPaint::fill && !paint.gradient) {
            out.u8(tag_fill);
            out.bgra(attr.fill_color);
        } else if (paint.kind == PathPaint::fill) {
            out.u8(tag_gradient_fill);
            write_gradient_record(out, *paint.gradient);
        } else {
            out.u8(paint.gradient ? tag_gradient_stroke : tag_stroke);
            write_line_style_record(out, attr);
            if (paint.gradient) write_gradient_record(out, *paint.gradient);
        }
        write_path_data(out, store, attr, segments);
        out.spill();
    }
    // The count covers the records that follow, so a decoder can trust it.
    RecordWriter().u16(records, "path count");
}

}  // namespace

std::vector<unsigned char> build_graphics_data(const smith::svg::path_store& store) {
    RecordWriter out;
    write_graphics_data(store, out);
    return std::move(out.bytes());
}

void write_compressed_data(const smith::svg::path_store& store, script_output& out) {
    // The record goes to zlib in pieces as it is written, and the compressed
    // blocks to the output one by one as Base64: of the drawing data, only the
    // compressed bytes are ever held whole.
    payload_compressor compressor;
    RecordWriter record(&compressor);
    write_graphics_data(store, record);
    record.finish_compression();

    out.put_text("var compressedGraphicsData = '");
    // Every block but the last is a multiple of 3 bytes long, so encoding the
    // blocks one by one gives the Base64 text of the whole stream.
    for (const std::vector<unsigned char>& block : compressor.blocks())
        out.put_text(encode_base64(block.data(), block.size()));
    out.put_text("';");
    out.end_line();
}

}  // namespace smith
