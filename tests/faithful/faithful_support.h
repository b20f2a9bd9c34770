// Helpers of the faithful conversion's tests: a document converted into its
// drawing, and the drawing's script text.
#pragma once

#include <string>
#include <string_view>

#include "faithful/faithful_reader.h"
#include "shape_script/shape_script_file.h"

namespace smith::testing {

/// The document inside an svg root of the given attributes.
inline std::string svg_document(std::string_view content,
                                std::string_view root_attributes = "width=\"100\" height=\"100\"") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           std::string(root_attributes) + ">" + std::string(content) + "</svg>";
}

inline faithful::faithful_drawing convert(std::string_view document,
                                          const faithful::faithful_options& options = {}) {
    return faithful::read_faithfully(document, options);
}

/// The script form's text, lines ended by "\n".
inline std::string script_of(const drawing& picture) {
    std::string bytes;
    write_drawing_script(picture, ShapeScriptForm::script,
                         [&bytes](std::string_view piece) { bytes += piece; });
    std::string text;
    for (char c : bytes)
        if (c != '\r') text += c;
    return text;
}

/// The statements of a document's faithful script, without the set-up lines.
inline std::string statements_of(std::string_view document,
                                 const faithful::faithful_options& options = {}) {
    const std::string text = script_of(convert(document, options).picture);
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) at = text.find('\n', at) + 1;
    return text.substr(at);
}

}  // namespace smith::testing
