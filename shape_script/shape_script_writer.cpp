#include "shape_script/shape_script_writer.h"

#include "shape_script/gradient_arguments.h"
#include "shape_script/graphics_data.h"
#include "shape_script/script_stream.h"
#include "shape_script/statements.h"
#include "shape_script/store_reading.h"

namespace smith {
namespace {

// The last lineStyle stays in force: no statement ever clears it.
void write_path_statements(const smith::svg::path_store& store,
                           const smith::svg::path_attributes& attr, ScriptStream& out) {
    const PathPaint paint = path_paint(store, attr);
    if (paint.kind == PathPaint::fill) {
        if (paint.gradient) {
            out.text("g.beginGradientFill(");
            write_gradient_arguments(*paint.gradient, out);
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
            write_gradient_arguments(*paint.gradient, out);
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
    switch (options.form) {
        case ShapeScriptForm::script: {
            check_paths(store);
            ScriptStream script(out);
            script.text("var shape = $.createShape({});");
            script.end_line();
            script.text("shape.transform.matrix3D = null;");
            script.end_line();
            script.text("var g = shape.graphics;");
            script.end_line();
            write_statements(store, script);
            break;
        }
        case ShapeScriptForm::draw_function: {
            check_paths(store);
            for (const char* line : {"function drawShape(g)", "{"}) {
                out.put_text(line);
                out.end_line();
            }
            ScriptStream body(out, "\t");
            write_statements(store, body);
            out.put_text("}");
            out.end_line();
            break;
        }
        case ShapeScriptForm::compressed_data:
            write_compressed_data(store, out);
            break;
    }
}

}  // namespace smith
