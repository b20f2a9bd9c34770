// The faithful conversion written as BAS: bytes -> drawing -> BAS text, into
// memory, at a coarse and a fine tolerance, so that the path data's grid, the
// gradient means, the even-odd repair and the border outlines all meet
// hostile drawings. An unreadable document is the one clean failure.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bas/bas_writer.h"
#include "faithful/faithful_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    smith::faithful::faithful_drawing result;
    try {
        result = smith::faithful::read_faithfully(text, {});
    } catch (const smith::faithful::unreadable_document&) {
        return 0;
    }
    smith::bas::bas_placement placement;
    placement.page_width = result.width;
    placement.page_height = result.height;
    for (const double tolerance : {0.1, 5.0}) {
        result.picture.tolerance = tolerance;
        smith::bas::bas_report report;
        smith::bas::write_bas(result.picture, placement, report);
    }
    return 0;
}
