// The preview's BAS reader and painter: bytes -> BAS text -> path objects ->
// a small picture at the start and 1.5 s in (the set statements played),
// and the same bytes as bare SVG path data. A read_error
// (malformed input) is the clean failure; anything else that escapes is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/bas_picture.h"
#include "render/bas_reader.h"
#include "render/read_error.h"
#include "render/svg_path_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    smith::render::path outline;
    smith::render::read_svg_path_data(text, outline);
    try {
        const smith::render::bas_document comment = smith::render::read_bas(text);
        smith::render::image picture(48, 27);
        smith::render::paint_bas(comment, picture, 0.075);
        smith::render::paint_bas(comment, picture, 0.075, 1.5);
    } catch (const smith::render::read_error&) {
    }
    return 0;
}
