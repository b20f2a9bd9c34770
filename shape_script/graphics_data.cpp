#include "shape_script/graphics_data.h"

#include <cstdint>
#include <utility>

#include "payload/payload.h"
#include "shape_script/gradient_fields.h"
#include "shape_script/record_writer.h"
#include "shape_script/store_reading.h"

namespace smith {
namespace {

enum : std::uint8_t {
    tag_fill = 0,
    tag_gradient_fill = 1,
    tag_stroke = 2,
    tag_gradient_stroke = 3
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
    out.cap(attr.line_cap);
    out.join(attr.line_join);
    out.fixed(attr.miter_limit, "miter limit");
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
            write_gradient_record(store_gradient_fields(*paint.gradient), out);
        } else {
            out.u8(paint.gradient ? tag_gradient_stroke : tag_stroke);
            write_line_style_record(out, attr);
            if (paint.gradient) write_gradient_record(store_gradient_fields(*paint.gradient), out);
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

    write_compressed_line(compressor, out);
}

}  // namespace smith
