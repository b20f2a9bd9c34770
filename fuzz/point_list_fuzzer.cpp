// Point lists: the bytes become the points attribute of a polygon (or, when
// the first byte is odd, a polyline) in a minimal document, escaped so that
// the document stays well-formed XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/svg_conversion.h"

namespace {

std::string attribute_text(const std::uint8_t* data, std::size_t size) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '&')
            out += "&amp;";
        else if (data[i] >= 0x80 || (data[i] < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            out += "&#x3F;";  // '?': not valid XML text as a raw byte
        else
            out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string element = (data[0] & 1) ? "polyline" : "polygon";
    const std::string document =
        "<svg><" + element + " points=\"" + attribute_text(data + 1, size - 1) + "\"/></svg>";
    smith::svg::path_store store;
    if (!smith::fuzz::read_document(document, store)) return 0;
    smith::fuzz::write_forms(store, {smith::ShapeScriptForm::script});
    return 0;
}
