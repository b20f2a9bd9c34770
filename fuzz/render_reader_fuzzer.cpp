// smith preview's reader and renderer: bytes -> any output form -> a small
// picture. A read_error (malformed input, or a picture too large) is the clean
// failure; anything else that escapes is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "render/preview.h"
#include "render/read_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    smith::render::view_options view;
    view.size = std::pair(48, 32);
    try {
        const smith::render::document document =
            smith::render::read_document(std::string(reinterpret_cast<const char*>(data), size));
        if (const auto* drawing = std::get_if<smith::render::player_graphics>(&document)) {
            smith::render::render_drawing(*drawing, view);
            // The fitted picture too, at a scale that keeps it small.
            view.size.reset();
            view.scale = 0.01;
            smith::render::render_drawing(*drawing, view);
        } else if (const auto* comment = std::get_if<smith::render::bas_document>(&document)) {
            smith::render::render_bas(*comment, view);
        } else {
            const auto& font = std::get<smith::render::font_data>(document);
            std::u16string missing;
            smith::render::render_text(font, smith::render::font_characters(font, 4) + u"\nAV?",
                                       view, missing);
        }
    } catch (const smith::render::read_error&) {
    }
    return 0;
}
