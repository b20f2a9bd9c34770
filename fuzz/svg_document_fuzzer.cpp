// The whole SVG conversion: bytes -> reader -> arrange_orientations -> the
// shape writer in all three forms, into memory. The reader's exception and
// the writer's shape_script_error are the clean failures; anything else that
// escapes ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/svg_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    smith::svg::path_store store;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!smith::fuzz::read_document(text, store)) return 0;
    smith::fuzz::write_forms(store,
                             {smith::ShapeScriptForm::script, smith::ShapeScriptForm::draw_function,
                              smith::ShapeScriptForm::compressed_data});
    return 0;
}
