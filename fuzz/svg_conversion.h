// The steps the SVG fuzz targets share: reading a document, and writing a
// store with the writer's own refusal counted as a clean failure.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string_view>

#include "shape_script/shape_script_writer.h"
#include "svg/document_reader.h"

namespace smith::fuzz {

/// Reads the document text and arranges its polygons; false on the reader's
/// exception, the clean failure for bad input.
inline bool read_document(std::string_view text, smith::svg::path_store& store) {
    smith::svg::document_reader reader(store);
    try {
        reader.parse_text(text);
    } catch (const smith::svg::exception&) {
        return false;
    }
    store.arrange_orientations();
    return true;
}

/// Writes store in each form into memory. shape_script_error is the writer's
/// clean refusal (a value the compressed record cannot carry, a reversed path
/// that starts with a curve); anything else escapes as a finding.
inline void write_forms(const smith::svg::path_store& store,
                        std::initializer_list<ShapeScriptForm> forms) {
    for (ShapeScriptForm form : forms) {
        std::wostringstream out;
        try {
            ShapeScriptWriter::write(store, out, ShapeScriptOptions{form});
        } catch (const shape_script_error&) {
        }
    }
}

}  // namespace smith::fuzz
