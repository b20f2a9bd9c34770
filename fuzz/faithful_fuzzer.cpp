// The whole faithful conversion: bytes -> document tree -> cascade -> drawing
// -> the shape writer in all three forms, into memory. An unreadable document
// and the writer's shape_script_error are the clean failures; anything else
// that escapes ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "faithful/faithful_reader.h"
#include "shape_script/shape_script_error.h"
#include "shape_script/shape_script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    smith::faithful::faithful_drawing result;
    try {
        result = smith::faithful::read_faithfully(text, {});
    } catch (const smith::faithful::unreadable_document&) {
        return 0;
    }
    for (smith::ShapeScriptForm form :
         {smith::ShapeScriptForm::script, smith::ShapeScriptForm::draw_function,
          smith::ShapeScriptForm::compressed_data}) {
        try {
            smith::write_drawing_script(result.picture, form, [](std::string_view) {});
        } catch (const smith::shape_script_error&) {
        }
    }
    return 0;
}
