// Path data on its own: the tokenizer and parse_path on one d attribute, then
// the script form of the result.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "fuzz/svg_conversion.h"
#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = smith::fuzz::c_text(data, size);
    smith::svg::path_store store;
    smith::svg::path_tokenizer tokenizer;
    tokenizer.set_path_str(text.c_str());
    try {
        store.begin_path();
        store.parse_path(tokenizer);
        store.end_path();
    } catch (const smith::svg::exception&) {
        return 0;
    }
    store.arrange_orientations();
    smith::fuzz::write_forms(store, {smith::ShapeScriptForm::script});
    return 0;
}
