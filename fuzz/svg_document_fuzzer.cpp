// The whole SVG conversion: bytes -> reader -> arrange_orientations -> the
// shape writer in all three forms, into memory. The reader's exception and
// the writer's shape_script_error are the clean failures; anything else that
// escapes ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "fuzz/fuzz_input.h"
#include "shape_script/shape_script_writer.h"
#include "svg/svg_parser.h"

namespace {

void write_all_forms(const agg::svg::path_renderer& store) {
    using smith::ShapeScriptForm;
    for (ShapeScriptForm form : {ShapeScriptForm::script, ShapeScriptForm::draw_function,
                                 ShapeScriptForm::compressed_data}) {
        std::wostringstream out;
        try {
            smith::ShapeScriptWriter::write(store, out, smith::ShapeScriptOptions{form});
        } catch (const smith::shape_script_error&) {
            // A drawing the compressed record cannot carry.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static smith::fuzz::memory_file file;
    file.write(data, size);
    agg::svg::path_renderer store;
    agg::svg::parser reader(store);
    try {
        reader.parse(file.path().c_str());
    } catch (const agg::svg::exception&) {
        return 0;
    }
    store.arrange_orientations();
    write_all_forms(store);
    return 0;
}
