// The text stage on its own: the first bytes choose the styles (family,
// size, anchor, spacing, decorations, direction, white space, textLength),
// the rest is markup of nested spans (0x02 opens one, 0x03 closes it, 0x04
// gives the current one a dx and a rotate per character, 0x05 and a byte
// set its alignment, unicode-bidi and a curved textPath, 0x06 and a byte its
// writing mode and glyph orientation) around UTF-8
// strings of any bytes. Laid out with the installed fonts; nothing may escape.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text_layout.h"

namespace {

constexpr const char* kFamilies[] = {"DejaVu Sans", "serif",         "WenQuanYi Zen Hei",
                                     "SimHei",      "monospace",     "Noto Sans Arabic",
                                     "Inter",       "no such family"};

smith::text::text_style style_of(std::uint8_t a, std::uint8_t b) {
    smith::text::text_style s;
    s.font.families = {kFamilies[a % 8], kFamilies[(a / 8) % 8]};
    s.font.weight = 100 * (1 + b % 9);
    s.font.slant = static_cast<smith::text::font_slant>((b / 9) % 3);
    s.font_size = (a & 0x80) ? 1e9 : 1 + (b % 64);
    s.anchor = static_cast<smith::text::text_anchor>(a % 3);
    s.letter_spacing = (b & 1) ? -3 : 2;
    s.word_spacing = (b & 2) ? 5 : 0;
    s.decorations = b % 8;
    s.right_to_left = a & 0x40;
    s.preserve_space = a & 0x20;
    s.baseline_shift = (b & 0x10) ? 4 : 0;
    s.dominant = static_cast<smith::text::baseline>(a % 8);
    if (b & 0x20) s.text_length = b;
    s.adjust_glyphs = b & 0x40;
    return s;
}

void set_more(smith::text::text_node& n, std::uint8_t b) {
    if (b & 1) n.style.alignment = static_cast<smith::text::baseline>((b >> 1) % 8);
    n.style.bidi = static_cast<smith::text::bidi_mode>((b >> 4) % 6);
    if (b & 0x80) {
        n.on_path = true;
        n.path.move_to(0, 0);
        n.path.curve3(50, -80, 100, 0);
        n.bend_glyphs = b & 0x40;
        n.path_reversed = b & 0x08;
    }
}

smith::text::font_library& fonts() {
    static smith::text::font_library library;
    return library;
}

}  // namespace

// fontconfig reads its configuration and cache once for the process and
// keeps parts of them unreachable; that happens here, before leaks count.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    smith::text::text_node warm_up;
    warm_up.style = style_of(0, 0);
    warm_up.characters = "a";
    smith::text::lay_out(warm_up, fonts());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    smith::text::text_node root;
    root.style = style_of(data[0], data[1]);
    std::vector<smith::text::text_node*> open{&root};
    std::size_t tag = 0;
    for (std::size_t i = 2; i < size; ++i) {
        smith::text::text_node& n = *open.back();
        const std::uint8_t c = data[i];
        if (c == 0x02 && open.size() < 64 && i + 2 < size) {
            n.breaks.push_back(n.characters.size());
            n.children.emplace_back();
            smith::text::text_node& child = n.children.back();
            child.style = style_of(data[i + 1], data[i + 2]);
            child.tag = ++tag;
            open.push_back(&child);
            i += 2;
        } else if (c == 0x03 && open.size() > 1) {
            open.pop_back();
        } else if (c == 0x04 && i + 1 < size) {
            n.dx.push_back(static_cast<std::int8_t>(data[++i]));
            n.rotate.push_back(data[i] * 3.0);
            n.x.push_back(i % 7 == 0 ? data[i] : n.x.empty() ? 0 : n.x.back());
        } else if (c == 0x05 && i + 1 < size) {
            set_more(n, data[++i]);
        } else if (c == 0x06 && i + 1 < size) {
            n.style.vertical = data[++i] & 1;
            n.style.glyph_orientation = static_cast<smith::text::orientation>((data[i] >> 1) % 3);
        } else {
            n.characters.push_back(static_cast<char>(c));
        }
    }
    smith::text::lay_out(root, fonts());
    return 0;
}
