// The output stage of both SVG converters: the path store as Biliscript
// drawing statements (a plain script or a drawShape function) or as one line
// of compressed drawing data.
#pragma once

#include <ostream>

#include "shape_script/script_output.h"
#include "shape_script/shape_script_error.h"
#include "svg/path_store.h"

namespace smith {

enum class ShapeScriptForm { script, draw_function, compressed_data };

struct ShapeScriptOptions {
    ShapeScriptForm form = ShapeScriptForm::script;
};

class ShapeScriptWriter {
public:
    /// Writes the whole text of options.form to out, each line ended by '\n' and
    /// flushed. Throws shape_script_error, with nothing written, for a store the
    /// form cannot carry.
    static void write(const smith::svg::path_store& store, std::wostream& out,
                      const ShapeScriptOptions& options);
    /// The same text, line by line, to any output.
    static void write(const smith::svg::path_store& store, script_output& out,
                      const ShapeScriptOptions& options);
};

}  // namespace smith
