#include "shape_script/script_frame.h"

namespace smith {

void write_script_frame(script_output& out, ShapeScriptForm form,
                        const std::function<void(ScriptStream&)>& statements) {
    if (form == ShapeScriptForm::draw_function) {
        for (const char* line : {"function drawShape(g)", "{"}) {
            out.put_text(line);
            out.end_line();
        }
        ScriptStream body(out, "\t");
        statements(body);
        out.put_text("}");
        out.end_line();
        return;
    }
    ScriptStream script(out);
    for (const char* line : {"var shape = $.createShape({});", "shape.transform.matrix3D = null;",
                             "var g = shape.graphics;"}) {
        script.text(line);
        script.end_line();
    }
    statements(script);
}

void write_script_trailer(script_output& out, ShapeScriptForm form) {
    if (form != ShapeScriptForm::draw_function) return;
    for (const char* line : {"var shape = $.createShape({});", "drawShape(shape.graphics);"}) {
        out.put_text(line);
        out.end_line();
    }
}

}  // namespace smith
