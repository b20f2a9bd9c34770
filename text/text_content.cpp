#include "text/text_content.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace smith::text {
namespace {

// The next code point of UTF-8 text, U+FFFD for a malformed sequence.
char32_t take_code_point(std::string_view& s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 0;
    if (n == 0 || n > s.size()) {
        s.remove_prefix(1);
        return 0xfffd;
    }
    char32_t c = n == 1 ? lead : lead & (0x7f >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xc0) != 0x80) {
            s.remove_prefix(i);
            return 0xfffd;
        }
        c = (c << 6) | (b(i) & 0x3f);
    }
    s.remove_prefix(n);
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0xfffd;
    return c;
}

class collector {
public:
    text_content out;

    // The node's characters and its children's, in document order. A loop
    // with a stack of its own rather than recursion: text nests as deep as
    // its document, deeper than a thread's stack takes frames.
    void element(const text_node& root, std::size_t parent) {
        struct open_node {
            const text_node* node;
            std::size_t index;       ///< in out.elements
            std::size_t next_child;  ///< the child whose text comes next
            std::size_t at;          ///< characters of the node's own text taken
        };
        std::vector<open_node> open;
        const auto enter = [&](const text_node& node, std::size_t parent_index) {
            open.push_back({&node, out.elements.size(), 0, 0});
            out.elements.push_back({&node, parent_index, out.chars.size(), 0});
        };
        enter(root, parent);
        while (!open.empty()) {
            open_node& o = open.back();
            const text_node& node = *o.node;
            const std::string_view text = node.characters;
            const std::size_t i = o.next_child;
            // The node's own text before its child i (or after the last).
            const std::size_t end =
                i < node.breaks.size() ? std::min(node.breaks[i], text.size()) : text.size();
            if (end > o.at)
                characters(text.substr(o.at, end - o.at), node.style.preserve_space, o.index);
            o.at = std::max(o.at, end);
            if (i < node.children.size()) {
                ++o.next_child;
                enter(node.children[i], o.index);  // o is not used after this
                continue;
            }
            out.elements[o.index].end = out.chars.size();
            open.pop_back();
        }
    }

    // Drops the last space of the text unless it is preserved.
    void finish() {
        if (!out.chars.empty() && out.chars.back().c == ' ' &&
            !out.elements[out.chars.back().element].node->style.preserve_space)
            out.chars.pop_back();
        for (content_element& e : out.elements) {
            e.begin = std::min(e.begin, out.chars.size());
            e.end = std::min(e.end, out.chars.size());
        }
    }

private:
    void characters(std::string_view text, bool preserve, std::size_t element) {
        while (!text.empty()) {
            char32_t c = take_code_point(text);
            if (c == '\n' || c == '\r') {
                if (!preserve) continue;
                c = ' ';
            }
            if (c == '\t') c = ' ';
            if (!preserve && c == ' ' && (out.chars.empty() || out.chars.back().c == ' ')) continue;
            if (out.chars.size() >= max_text_characters) {
                ++out.left_out;
                continue;
            }
            out.chars.push_back({c, element, {}, {}, {}, 0, 0});
        }
    }
};

// Gives the element's lists to its characters; an element later in the
// list (a descendant) overrides.
void give_positions(const content_element& e, std::vector<addressed_char>& chars) {
    const text_node& n = *e.node;
    const std::size_t count = e.end - e.begin;
    for (std::size_t i = 0; i < count; ++i) {
        addressed_char& c = chars[e.begin + i];
        if (i < n.x.size()) c.x = n.x[i];
        if (i < n.y.size()) c.y = n.y[i];
        if (i < n.dx.size()) c.dx = n.dx[i];
        if (i < n.dy.size()) c.dy = n.dy[i];
        // The last rotation holds for the characters after it.
        if (!n.rotate.empty()) c.rotate = n.rotate[std::min(i, n.rotate.size() - 1)];
    }
}

}  // namespace

text_content collect_content(const text_node& root) {
    collector c;
    c.element(root, 0);
    c.finish();
    for (const content_element& e : c.out.elements) give_positions(e, c.out.chars);
    return std::move(c.out);
}

}  // namespace smith::text
