#include "shape_script/shape_script_writer.h"

#include "shape_script/gradient_fields.h"
#include "shape_script/graphics_data.h"
#include "shape_script/script_frame.h"
#include "shape_script/script_stream.h"
#include "shape_script/statements.h"
#include "shape_script/store_reading.h"

namespace smith {
namespace {

// The first gradient switches the stream to fixed notation for good, so every
// later number has six decimals, as the store's writer has always written it.
void write_store_gradient(const smith::svg::gradient& gradient, ScriptStream& out) {
    out.switch_to_fixed();
    write_gradient_arguments(store_gradient_fields(gradient), out);
}

// The last lineStyle stays in force: no statement ever clears it.
void write_path_statements(const smith::svg::path_store& store,
                           const smith::svg::path_attributes& attr, ScriptStream& out) {
    const PathPaint paint = path_paint(store, attr);
    if (paint.kind == PathPaint::fill) {
        if (paint.gradient) {
            out.text("g.beginGradientFill(");
            write_store_gradient(*paint.gradient, out);
        } else {
            out.text("g.beginFill(").text(format_color(attr.fill_color));
        }
        out.text(");");
        out.end_line();
        write_draw_path(store, attr, out);
        out.text("g.endFill();");
        out.end_line();
    } else if (paint.kind == PathPaint::stroke) {
        write_line_style(attr, out);
        if (paint.gradient) {
            out.text("g.lineGradientStyle(");
            write_store_gradient(*paint.gradient, out);
            out.text(");");
            out.end_line();
        }
        write_draw_path(store, attr, out);
    }
}

// Reads every drawn path once before the first line goes out, so that a store
// the writer cannot read leaves the output untouched.
void check_paths(const smith::svg::path_store& store) {
    for (unsigned i = 0; i < store.attribute_count(); ++i) {
        const smith::svg::path_attributes& attr = store.attribute(i);
        if (path_paint(store, attr).kind != PathPaint::none) check_path_segments(store, attr);
    }
}

void write_statements(const smith::svg::path_store& store, ScriptStream& out) {
    for (unsigned i = 0; i < store.attribute_count(); ++i) {
        write_path_statements(store, store.attribute(i), out);
    }
}

}  // namespace

void ShapeScriptWriter::write(const smith::svg::path_store& store, std::wostream& out,
                              const ShapeScriptOptions& options) {
    wide_stream_output wide(out);
    write(store, wide, options);
}

void ShapeScriptWriter::write(const smith::svg::path_store& store, script_output& out,
                              const ShapeScriptOptions& options) {
    if (options.form == ShapeScriptForm::compressed_data) {
        write_compressed_data(store, out);
        return;
    }
    check_paths(store);
    write_script_frame(out, options.form,
                       [&store](ScriptStream& statements) { write_statements(store, statements); });
}

}  // namespace smith
