#include "text/text_layout.h"

#include <agg_conv_curve.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "text/bidi.h"
#include "text/font_face.h"
#include "text/text_content.h"
#include "text/text_path.h"

namespace smith::text {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);  // no element
// Deepest nesting of embeddings and isolations the bidirectional
// algorithm keeps; marks beyond it would be dropped there anyway.
constexpr std::size_t kMaxBidiDepth = 125;
// Glyphs moved for textLength, at most: a few times the most a text sets.
constexpr std::size_t kLengthWork = 16 * max_text_characters;

// A run of characters of one chunk that one face sets at one level, upright
// or (in vertical text) turned.
struct run {
    std::size_t begin = 0, end = 0;  // in the chunk
    unsigned char level = 0;
    font_face* face = nullptr;
    std::size_t element = 0;
    bool upright = false;  // vertical text set top to bottom, glyphs standing
};

// Whether vertical text keeps c upright: mixed, the scripts of East Asia
// and their full-width forms; the others are turned a quarter clockwise.
bool stands_upright(char32_t c, const text_style& style) {
    if (style.glyph_orientation != orientation::mixed)
        return style.glyph_orientation == orientation::upright;
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0xa4cf) ||
           (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) ||
           (c >= 0x20000 && c <= 0x3fffd);
}

// One glyph where it stands, before the chunk is moved by its anchor.
struct placed_glyph {
    font_face* face = nullptr;
    unsigned glyph = 0;
    double x = 0, y = 0;   // the origin, user units
    double advance = 0;    // along the line (down in vertical text), spacing included
    double rotate = 0;     // degrees
    double size = 0;       // font size
    bool on_path = false;  // placed along a textPath: x and y are final
    bool hidden = false;   // on a path, its middle beyond either end
    bool bent = false;     // on a path with method="stretch": x and y still along the line
    bool upright = false;  // vertical text, standing
    double stretch = 1;    // lengthAdjust="spacingAndGlyphs": widened along the line
    double lead = 0;       // vertical text: from where its advance starts down to y
    double across = 0;     // vertical text: the middle of its line, x
    std::size_t chunk = 0;
    std::size_t element = 0;
    std::size_t character = 0;  // the first addressable character it sets
};

bool joins_previous(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return false;
    }
}

// A decoration line being drawn along glyphs of one element, in the frame
// of the text's line: x0 to x1 along it, its top below the line's baseline
// (in vertical text the frame is turned a quarter clockwise).
struct decoration_line {
    double x0 = 0, x1 = 0, top = 0, height = 0;
};

class layout {
public:
    layout(const text_node& root, font_library& fonts) : fonts_(fonts) {
        content_ = collect_content(root);
        out_.left_out = content_.left_out;
        vertical_ = root.style.vertical;
        faces_.resize(content_.elements.size());
        noted_.resize(content_.elements.size());
        shifts_.resize(content_.elements.size());
        path_of_.resize(content_.elements.size());
        baselines_.resize(content_.elements.size());
        mark_owner_.resize(content_.elements.size());
        mark_depth_.resize(content_.elements.size());
        for (std::size_t i = 0; i < content_.elements.size(); ++i) {
            const content_element& e = content_.elements[i];
            const text_style& s = e.node->style;
            shifts_[i] = (i == 0 ? 0 : shifts_[e.parent]) + s.baseline_shift;
            path_of_[i] = e.node->on_path ? i : i == 0 ? kNone : path_of_[e.parent];
            baselines_[i] = s.alignment ? *s.alignment : i == 0 ? s.dominant : baselines_[e.parent];
            note_bidi(i);
        }
    }

    text_result run() {
        const auto& chars = content_.chars;
        for (std::size_t begin = 0; begin < chars.size();) {
            std::size_t end = begin + 1;
            while (end < chars.size() && !chars[end].x && !chars[end].y &&
                   path_of(end) == path_of(begin))
                ++end;
            enter_or_leave_path(begin);
            chunk(begin, end);
            begin = end;
        }
        adjust_lengths();
        place_on_paths();
        emit();
        return std::move(out_);
    }

private:
    const text_style& style_of(std::size_t element) const {
        return content_.elements[element].node->style;
    }

    double size_of(std::size_t element) const {
        const double s = style_of(element).font_size;
        return std::isfinite(s) ? std::clamp(s, 0.0, max_font_size) : 0;
    }

    font_set& set_of(std::size_t element) {
        font_set*& set = faces_[element];
        if (!set) set = &fonts_.fonts_for(style_of(element).font);
        return *set;
    }

    // Says, once per element, that a family it asked for is not installed,
    // naming the one that set its first character.
    void note_substitution(std::size_t element, const font_face* used) {
        if (noted_[element]) return;
        noted_[element] = 1;
        const std::string& missing = set_of(element).missing_family();
        if (missing.empty() || !used) return;
        for (const font_substitution& said : out_.substitutions)
            if (said.requested == missing) return;
        out_.substitutions.push_back({missing, used->family()});
    }

    // The face for each character: the first of its element's fonts that
    // has it, except that spaces and marks stay in the face before them when
    // it has them, so words and their accents are shaped together.
    std::vector<font_face*> faces_for(std::size_t begin, std::size_t end) {
        std::vector<font_face*> faces(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            const addressed_char& c = content_.chars[i];
            font_face* previous = i > begin ? faces[i - begin - 1] : nullptr;
            if (previous && content_.chars[i - 1].element == c.element && joins_previous(c.c) &&
                previous->has_glyph(c.c))
                faces[i - begin] = previous;
            else
                faces[i - begin] = set_of(c.element).face_for(c.c);
            note_substitution(c.element, faces[i - begin]);
        }
        return faces;
    }

    // Which element's marks hold element i's characters: its own when its
    // unicode-bidi sets some, else its parent's.
    void note_bidi(std::size_t i) {
        const std::size_t up = i == 0 ? kNone : mark_owner_[content_.elements[i].parent];
        const std::size_t depth = mark_depth(up);
        const bool marks = style_of(i).bidi != bidi_mode::normal && depth < kMaxBidiDepth;
        mark_owner_[i] = marks ? i : up;
        mark_depth_[i] = marks ? depth + 1 : depth;
    }

    std::size_t mark_depth(std::size_t owner) const {
        return owner == kNone ? 0 : mark_depth_[owner];
    }

    std::size_t marked_parent(std::size_t owner) const {
        return owner == 0 ? kNone : mark_owner_[content_.elements[owner].parent];
    }

    // The chunk's characters with the marks that open and close each
    // element's embedding, isolation or override around its text, as the
    // bidirectional algorithm reads them; at[i] is where the chunk's
    // character i stands among them.
    std::u32string with_marks(const std::u32string& text, std::size_t begin,
                              std::vector<std::size_t>& at) const {
        std::u32string out;
        std::size_t open = kNone;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t owner = mark_owner_[content_.chars[begin + i].element];
            if (owner != open) move_marks(open, owner, out);
            open = owner;
            at.push_back(out.size());
            out.push_back(text[i]);
        }
        return out;
    }

    // Closes the marks of from and its marked parents up to the one it
    // shares with to, then opens those down to to.
    void move_marks(std::size_t from, std::size_t to, std::u32string& out) const {
        std::vector<std::size_t> opening;
        while (from != to) {
            if (mark_depth(from) >= mark_depth(to)) {
                put_marks(from, false, out);
                from = marked_parent(from);
            } else {
                opening.push_back(to);
                to = marked_parent(to);
            }
        }
        for (auto it = opening.rbegin(); it != opening.rend(); ++it) put_marks(*it, true, out);
    }

    void put_marks(std::size_t element, bool opening, std::u32string& out) const {
        const text_style& s = style_of(element);
        const bool rtl = s.right_to_left;
        const char32_t embed = rtl ? 0x202b : 0x202a, force = rtl ? 0x202e : 0x202d;
        const char32_t isolate = rtl ? 0x2067 : 0x2066, first_strong = 0x2068;
        const char32_t pop = 0x202c, pop_isolate = 0x2069;
        switch (s.bidi) {
            case bidi_mode::embed:
                out.push_back(opening ? embed : pop);
                break;
            case bidi_mode::isolate:
                out.push_back(opening ? isolate : pop_isolate);
                break;
            case bidi_mode::bidi_override:
                out.push_back(opening ? force : pop);
                break;
            case bidi_mode::isolate_override:
                out.append(opening ? std::u32string{isolate, force}
                                   : std::u32string{pop, pop_isolate});
                break;
            case bidi_mode::plaintext:
                out.push_back(opening ? first_strong : pop_isolate);
                break;
            case bidi_mode::normal:
                break;
        }
    }

    // The embedding level of each of the chunk's characters, its elements'
    // directions and unicode-bidi taken in.
    std::vector<unsigned char> levels_of(const std::u32string& text, std::size_t begin) const {
        std::vector<std::size_t> at;
        const std::u32string marked = with_marks(text, begin, at);
        const std::vector<unsigned char> all = embedding_levels(marked, style_of(0).right_to_left);
        std::vector<unsigned char> levels(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) levels[i] = all[at[i]];
        return levels;
    }

    std::size_t path_of(std::size_t character) const {
        return path_of_[content_.chars[character].element];
    }

    const path_measure& measure(std::size_t element) {
        auto it = measures_.find(element);
        if (it == measures_.end()) {
            const text_node& n = *content_.elements[element].node;
            it = measures_.emplace(element, path_measure(n.path, 0.01, n.path_reversed)).first;
        }
        return it->second;
    }

    // A textPath's characters start at its start offset along the path,
    // with their baseline on it; those after it go on from where the path's
    // text ended.
    void enter_or_leave_path(std::size_t begin) {
        const std::size_t now = path_of(begin);
        const std::size_t before = begin > 0 ? path_of(begin - 1) : kNone;
        if (now == before) return;
        if (now != kNone) {
            const text_node& n = *content_.elements[now].node;
            pen_x_ = n.start_is_share ? n.start_offset * measure(now).length() : n.start_offset;
            pen_y_ = 0;
        } else if (const auto end = measure(before).at(pen_x_)) {
            pen_x_ = end->x;
            pen_y_ = end->y;
        }
    }

    // Moves each glyph of a textPath onto its path: its middle at its
    // distance along the path, turned with the path there, its offset from
    // the baseline along the path's normal; a glyph whose middle lies off
    // the path is not drawn. Glyphs the path bends keep their places along
    // the line until their outlines are drawn.
    void place_on_paths() {
        for (placed_glyph& g : glyphs_) {
            const std::size_t path = path_of_[g.element];
            if (path == kNone) continue;
            const std::optional<path_point> at = measure(path).at(g.x + g.advance / 2);
            g.on_path = true;
            if (!at) {
                g.hidden = true;
                continue;
            }
            g.bent = content_.elements[path].node->bend_glyphs;
            if (g.bent) continue;
            const double c = std::cos(at->angle), s = std::sin(at->angle);
            const double half = g.advance / 2, off = g.y;
            g.x = at->x - c * half - s * off;
            g.y = at->y - s * half + c * off;
            g.rotate += at->angle * 180 / kPi;
        }
    }

    void chunk(std::size_t begin, std::size_t end) {
        const auto& chars = content_.chars;
        if (chars[begin].x) pen_x_ = *chars[begin].x;
        if (chars[begin].y) pen_y_ = *chars[begin].y;
        std::u32string text;
        for (std::size_t i = begin; i < end; ++i) text.push_back(chars[i].c);
        const std::vector<unsigned char> levels = levels_of(text, begin);
        const std::vector<font_face*> faces = faces_for(begin, end);

        std::vector<struct run> runs;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const std::size_t element = chars[begin + i].element;
            const bool upright = vertical_ && stands_upright(text[i], style_of(element));
            if (runs.empty() || runs.back().level != levels[i] || runs.back().face != faces[i] ||
                runs.back().element != element || runs.back().upright != upright)
                runs.push_back({i, i, levels[i], faces[i], element, upright});
            runs.back().end = i + 1;
        }
        std::vector<unsigned char> run_levels;
        for (const auto& r : runs) run_levels.push_back(r.level);

        const std::size_t first = glyphs_.size();
        const double start = vertical_ ? pen_y_ : pen_x_;
        chunk_anchors_.push_back(chunk_anchor(style_of(chars[begin].element).anchor));
        chunk_first_.push_back(first);
        for (std::size_t k : visual_order(run_levels)) shape(text, begin, runs[k]);
        anchor(first, start);
    }

    void shape(const std::u32string& text, std::size_t offset, const struct run& r) {
        if (!r.face) {
            out_.left_out += r.end - r.begin;  // no font could be loaded at all
            return;
        }
        const text_style& style = style_of(r.element);
        const double size = size_of(r.element);
        const double scale = size / r.face->units_per_em();
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                            static_cast<int>(text.size()), static_cast<unsigned>(r.begin),
                            static_cast<int>(r.end - r.begin));
        hb_buffer_set_direction(buffer, r.upright     ? HB_DIRECTION_TTB
                                        : r.level % 2 ? HB_DIRECTION_RTL
                                                      : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        std::vector<hb_feature_t> features;
        if (!style.kerning) features.push_back({HB_TAG('k', 'e', 'r', 'n'), 0, 0, ~0u});
        if (style.letter_spacing != 0) {
            // Spaced letters are not joined into ligatures.
            features.push_back({HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u});
            features.push_back({HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u});
        }
        for (const std::string& f : style.features) {
            hb_feature_t feature;
            if (hb_feature_from_string(f.c_str(), static_cast<int>(f.size()), &feature))
                features.push_back(feature);
        }
        hb_shape(r.face->font(), buffer, features.data(), static_cast<unsigned>(features.size()));
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

        // Where each cluster starts, to count the characters it sets.
        std::vector<char> starts(r.end - r.begin + 1, 0);
        for (unsigned g = 0; g < count; ++g) starts[info[g].cluster - r.begin] = 1;
        starts.back() = 1;
        std::vector<char> entered(r.end - r.begin, 0);
        for (unsigned g = 0; g < count; ++g) {
            const std::size_t local = info[g].cluster - r.begin;
            double spacing = 0;
            if (!entered[local]) {
                entered[local] = 1;
                for (std::size_t k = local; k == local || !starts[k]; ++k) {
                    const addressed_char& c = content_.chars[offset + r.begin + k];
                    pen_x_ += c.dx;
                    pen_y_ += c.dy;
                    spacing += style.letter_spacing;
                    if (c.c == ' ' || c.c == 0xa0) spacing += style.word_spacing;
                }
            }
            const std::size_t character = offset + r.begin + local;
            placed_glyph p;
            p.face = r.face;
            p.glyph = info[g].codepoint;
            p.rotate = content_.chars[character].rotate.value_or(0);
            p.size = size;
            p.element = r.element;
            p.character = character;
            p.upright = r.upright;
            p.chunk = chunk_anchors_.size() - 1;
            if (!vertical_) {
                p.x = pen_x_ + pos[g].x_offset * scale;
                p.y = pen_y_ - pos[g].y_offset * scale - shifts_[r.element];
                p.advance = pos[g].x_advance * scale + spacing;
                pen_x_ += p.advance;
                pen_y_ -= pos[g].y_advance * scale;
            } else if (r.upright) {
                // HarfBuzz's offsets put the glyph's vertical origin, as the
                // font gives it, on the pen: where browsers draw it too, even
                // when the font's origin sets the glyph low (WenQuanYi's, by
                // about three quarters of an em).
                p.x = pen_x_ + pos[g].x_offset * scale + shifts_[r.element];
                p.lead = -pos[g].y_offset * scale;
                p.y = pen_y_ + p.lead;
                p.across = pen_x_ + shifts_[r.element];
                p.advance = -pos[g].y_advance * scale + spacing;
                pen_y_ += p.advance;
            } else {
                // Turned a quarter clockwise, the em box centred on the line.
                const line_metrics& m = r.face->metrics();
                p.x = pen_x_ - (m.ascender + m.descender) / 2 * size + pos[g].y_offset * scale +
                      shifts_[r.element];
                p.lead = pos[g].x_offset * scale;
                p.y = pen_y_ + p.lead;
                p.across = pen_x_ + shifts_[r.element];
                p.advance = pos[g].x_advance * scale + spacing;
                p.rotate += 90;
                pen_y_ += p.advance;
            }
            glyphs_.push_back(p);
        }
        hb_buffer_destroy(buffer);
    }

    // Right-to-left text starts at its right end.
    text_anchor chunk_anchor(text_anchor a) const {
        if (style_of(0).right_to_left && !vertical_ && a != text_anchor::middle)
            a = a == text_anchor::start ? text_anchor::end : text_anchor::start;
        return a;
    }

    // Moves the chunk's glyphs so that its start, middle or end lies where
    // the chunk began (along x, or down in vertical text).
    void anchor(std::size_t first, double start) {
        const text_anchor a = chunk_anchors_.back();
        if (a == text_anchor::start || first == glyphs_.size()) return;
        double& pen = vertical_ ? pen_y_ : pen_x_;
        const double length = pen - start;
        const double shift = a == text_anchor::middle ? -length / 2 : -length;
        for (std::size_t g = first; g < glyphs_.size(); ++g)
            (vertical_ ? glyphs_[g].y : glyphs_[g].x) += shift;
        pen += shift;
    }

    // textLength: inner elements first, then those around them. Nested
    // lengths over one long text redo its glyphs for each element: past a
    // bound of work, the outer ones are left as set.
    void adjust_lengths() {
        const auto has_length = [](const content_element& e) {
            return e.node->style.text_length.has_value();
        };
        if (std::none_of(content_.elements.begin(), content_.elements.end(), has_length)) return;
        std::vector<std::size_t> order(glyphs_.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return glyphs_[a].character < glyphs_[b].character;
        });
        std::size_t work = 0;
        for (std::size_t e = content_.elements.size(); e-- > 0 && work < kLengthWork;) {
            const std::optional<double> length = style_of(e).text_length;
            if (length && *length >= 0) work += adjust_length(e, *length, order);
        }
    }

    // The space between the element's glyphs (and with spacingAndGlyphs the
    // glyphs too) scaled so that its text spans length along the line. When
    // its glyphs lie in one chunk, the glyphs after them move on by the
    // difference and the chunk keeps its anchor. Returns the glyphs moved.
    std::size_t adjust_length(std::size_t element, double length,
                              const std::vector<std::size_t>& by_character) {
        const content_element& e = content_.elements[element];
        const auto character_below = [&](std::size_t g, std::size_t c) {
            return glyphs_[g].character < c;
        };
        const auto first =
            std::lower_bound(by_character.begin(), by_character.end(), e.begin, character_below);
        const auto last = std::lower_bound(first, by_character.end(), e.end, character_below);
        if (first == last) return 0;
        std::vector<std::size_t> own(first, last);
        std::sort(own.begin(), own.end());  // in the order they are set
        double placed_glyph::*along = vertical_ ? &placed_glyph::y : &placed_glyph::x;
        double low = glyphs_[own.front()].*along, high = low;
        bool one_chunk = true;
        for (std::size_t i : own) {
            const placed_glyph& g = glyphs_[i];
            low = std::min(low, g.*along);
            high = std::max(high, g.*along + g.advance);
            one_chunk = one_chunk && g.chunk == glyphs_[own.front()].chunk;
        }
        const double natural = high - low;
        if (!(natural > 0)) return own.size();
        double moved_on = length - natural;  // how far the text after the element moves
        if (style_of(element).adjust_glyphs) {
            const double k = length / natural;
            for (std::size_t i : own) {
                placed_glyph& g = glyphs_[i];
                g.*along = low + (g.*along - low) * k;
                g.advance *= k;
                g.stretch *= k;
            }
        } else if (own.size() > 1) {
            const double extra = (length - natural) / double(own.size() - 1);
            for (std::size_t i = 0; i < own.size(); ++i) {
                glyphs_[own[i]].*along += extra * double(i);
                glyphs_[own[i]].advance += extra;
            }
            // The gap after the last glyph too, as browsers set the text
            // after a span.
            moved_on = extra * double(own.size());
        } else {
            return own.size();  // one glyph has no space between to widen
        }
        if (!one_chunk) return own.size();
        return own.size() +
               follow_length(glyphs_[own.front()].chunk, e, high, moved_on, length - natural);
    }

    // Moves the glyphs of the chunk outside element e that stood after high
    // on by moved_on, then the whole chunk back by its anchor's share of
    // grown, the element's growth. Returns the glyphs looked at.
    std::size_t follow_length(std::size_t chunk, const content_element& e, double high,
                              double moved_on, double grown) {
        const text_anchor a = chunk_anchors_[chunk];
        const double back = a == text_anchor::middle ? grown / 2
                            : a == text_anchor::end  ? grown
                                                     : 0;
        double placed_glyph::*along = vertical_ ? &placed_glyph::y : &placed_glyph::x;
        const std::size_t end =
            chunk + 1 < chunk_first_.size() ? chunk_first_[chunk + 1] : glyphs_.size();
        for (std::size_t i = chunk_first_[chunk]; i < end; ++i) {
            placed_glyph& g = glyphs_[i];
            const bool own = g.character >= e.begin && g.character < e.end;
            if (!own && g.*along >= high - 1e-9) g.*along += moved_on;
            g.*along -= back;
        }
        return end - chunk_first_[chunk];
    }

    // The baseline's place among the face's lines, in em above the
    // alphabetic baseline.
    static double baseline_offset(baseline b, const line_metrics& m) {
        switch (b) {
            case baseline::middle:
                return m.x_height / 2;
            case baseline::central:
                return (m.ascender + m.descender) / 2;
            case baseline::hanging:
                return 0.8 * m.ascender;
            case baseline::text_top:
                return m.ascender;
            case baseline::text_bottom:
            case baseline::ideographic:
                return m.descender;
            case baseline::mathematical:
                return m.ascender / 2;
            case baseline::alphabetic:
                break;
        }
        return 0;
    }

    // The glyphs' outlines as pieces, each element's in one piece while its
    // glyphs follow each other, with the decorations: underlines and
    // overlines beneath the text, lines through it above.
    void emit() {
        std::vector<text_piece> below, glyphs, above;
        std::map<std::pair<std::size_t, unsigned>, decoration_line> open;
        for (const placed_glyph& g : glyphs_) {
            if (g.hidden) continue;
            // Vertical text and text on a path keep their alphabetic baseline.
            const double baseline_y =
                vertical_ || g.on_path
                    ? g.y
                    : g.y + baseline_offset(baselines_[g.element], g.face->metrics()) * g.size;
            const double scale = g.size / g.face->units_per_em();
            // Upright vertical glyphs keep their shape: a stretch moves them only.
            const double widen = g.upright ? 1 : g.stretch;
            agg::trans_affine m = agg::trans_affine_scaling(scale * widen, -scale);
            m *= agg::trans_affine_rotation(g.rotate * kPi / 180);
            m *= agg::trans_affine_translation(g.x, baseline_y);
            const std::size_t tag = content_.elements[g.element].node->tag;
            if (glyphs.empty() || glyphs.back().tag != tag) glyphs.push_back({tag, {}});
            if (g.bent)
                append_bent(g, m, glyphs.back().outline);
            else
                g.face->append_outline(g.glyph, m, glyphs.back().outline);
            if (g.face->has_colour_glyphs()) ++out_.colour_glyphs;
            if (g.on_path)
                decorate_on_path(g, below, above);
            else
                decorate(g, baseline_y, open, below, above);
        }
        for (const auto& [key, line] : open) close_line(key, line, below, above);
        out_.pieces = std::move(below);
        for (text_piece& p : glyphs) out_.pieces.push_back(std::move(p));
        for (text_piece& p : above) out_.pieces.push_back(std::move(p));
    }

    // The glyph's outline with every point moved from the straight line
    // onto its path: x along the path, y across it. Its curves are
    // flattened first, since a bent curve is no longer the same curve.
    void append_bent(const placed_glyph& g, const agg::trans_affine& m, agg::path_storage& out) {
        agg::path_storage straight;
        g.face->append_outline(g.glyph, m, straight);
        agg::conv_curve<agg::path_storage> flat(straight);
        flat.approximation_scale(4);
        const path_measure& path = measure(path_of_[g.element]);
        double x, y;
        flat.rewind(0);
        for (unsigned cmd; !agg::is_stop(cmd = flat.vertex(&x, &y));) {
            if (!agg::is_vertex(cmd)) {
                if (agg::is_end_poly(cmd)) out.close_polygon();
                continue;
            }
            const std::optional<path_point> p = path.across(x, y);
            if (!p) continue;
            if (agg::is_move_to(cmd))
                out.move_to(p->x, p->y);
            else
                out.line_to(p->x, p->y);
        }
    }

    // Extends the lines of every element around the glyph that decorates
    // its text, in that element's font and size.
    void decorate(const placed_glyph& g, double baseline_y,
                  std::map<std::pair<std::size_t, unsigned>, decoration_line>& open,
                  std::vector<text_piece>& below, std::vector<text_piece>& above) {
        for (std::size_t e = g.element;; e = content_.elements[e].parent) {
            const unsigned bits = style_of(e).decorations;
            for (unsigned bit : {underline, overline, line_through}) {
                if (!(bits & bit)) continue;
                const decoration_line line =
                    vertical_
                        ? line_of(e, bit, g.y - g.lead, g.y - g.lead + g.advance, -g.across, true)
                        : line_of(e, bit, g.x, g.x + g.advance, baseline_y, false);
                const auto key = std::make_pair(e, bit);
                const auto it = open.find(key);
                if (it != open.end() && std::fabs(it->second.top - line.top) < 1e-9 &&
                    line.x0 <= it->second.x1 + 1e-6 * g.size) {
                    it->second.x1 = std::max(it->second.x1, line.x1);
                    continue;
                }
                if (it != open.end()) {
                    close_line(key, it->second, below, above);
                    open.erase(it);
                }
                open.emplace(key, line);
            }
            if (e == 0) break;
        }
    }

    // The line of element's decoration bit along the line from a to b, in
    // its font and size, baseline_y below the frame's; from_middle: that is
    // the middle of a vertical line, the baseline of its turned glyphs
    // lying below it by the font's central baseline.
    decoration_line line_of(std::size_t element, unsigned bit, double a, double b,
                            double baseline_y, bool from_middle) {
        const font_face* face = set_of(element).primary();
        const line_metrics m = face ? face->metrics() : line_metrics{};
        const double size = size_of(element);
        if (from_middle) baseline_y += (m.ascender + m.descender) / 2 * size;
        decoration_line line;
        line.x0 = std::min(a, b);
        line.x1 = std::max(a, b);
        const double top = bit == underline  ? m.underline_offset
                           : bit == overline ? m.ascender
                                             : m.strikeout_offset + m.strikeout_size;
        line.height = (bit == line_through ? m.strikeout_size : m.underline_size) * size;
        line.top = baseline_y - top * size;
        return line;
    }

    // The line as its own piece; in vertical text, its frame turned a
    // quarter clockwise (along it is down, below its baseline is left).
    void close_line(const std::pair<std::size_t, unsigned>& key, const decoration_line& line,
                    std::vector<text_piece>& below, std::vector<text_piece>& above) const {
        text_piece p{content_.elements[key.first].node->tag, {}};
        agg::trans_affine frame;
        if (vertical_) frame = agg::trans_affine(0, 1, -1, 0, 0, 0);
        append_rectangle(line, frame, p.outline);
        (key.second == line_through ? above : below).push_back(std::move(p));
    }

    static void append_rectangle(const decoration_line& line, const agg::trans_affine& m,
                                 agg::path_storage& out) {
        const double xs[] = {line.x0, line.x1, line.x1, line.x0};
        const double ys[] = {line.top, line.top, line.top + line.height, line.top + line.height};
        for (int i = 0; i < 4; ++i) {
            double x = xs[i], y = ys[i];
            m.transform(&x, &y);
            if (i == 0)
                out.move_to(x, y);
            else
                out.line_to(x, y);
        }
        out.close_polygon();
    }

    // On a path, every glyph carries its own pieces of its elements' lines,
    // turned with it, or bent along the path with a bent glyph.
    void decorate_on_path(const placed_glyph& g, std::vector<text_piece>& below,
                          std::vector<text_piece>& above) {
        for (std::size_t e = g.element;; e = content_.elements[e].parent) {
            const unsigned bits = style_of(e).decorations;
            for (unsigned bit : {underline, overline, line_through}) {
                if (!(bits & bit)) continue;
                std::vector<text_piece>& layer = bit == line_through ? above : below;
                const std::size_t tag = content_.elements[e].node->tag;
                if (layer.empty() || layer.back().tag != tag) layer.push_back({tag, {}});
                if (g.bent) {
                    append_bent_line(g, line_of(e, bit, g.x, g.x + g.advance, g.y, false),
                                     layer.back().outline);
                } else {
                    agg::trans_affine m = agg::trans_affine_rotation(g.rotate * kPi / 180);
                    m *= agg::trans_affine_translation(g.x, g.y);
                    append_rectangle(line_of(e, bit, 0, g.advance, 0, false), m,
                                     layer.back().outline);
                }
            }
            if (e == 0) break;
        }
    }

    // The line's rectangle bent along the glyph's path, in steps short
    // enough to follow its curve.
    void append_bent_line(const placed_glyph& g, const decoration_line& line,
                          agg::path_storage& out) {
        const path_measure& path = measure(path_of_[g.element]);
        const int steps = 8;
        std::vector<std::pair<double, double>> points;
        for (int side = 0; side < 2; ++side) {
            const double offset = side == 0 ? line.top : line.top + line.height;
            for (int i = 0; i <= steps; ++i) {
                const double t = side == 0 ? i : steps - i;
                const double along = line.x0 + (line.x1 - line.x0) * t / steps;
                if (const std::optional<path_point> p = path.across(along, offset))
                    points.emplace_back(p->x, p->y);
            }
        }
        if (points.size() < 3) return;
        out.move_to(points[0].first, points[0].second);
        for (std::size_t i = 1; i < points.size(); ++i)
            out.line_to(points[i].first, points[i].second);
        out.close_polygon();
    }

    font_library& fonts_;
    text_content content_;
    text_result out_;
    std::vector<font_set*> faces_;      // per element, found when first needed
    std::vector<char> noted_;           // per element: whether its fonts were said
    std::vector<std::size_t> path_of_;  // per element: the textPath it lies on, or kNone
    std::map<std::size_t, path_measure> measures_;  // per textPath, measured when first needed
    std::vector<double> shifts_;       // per element: its baseline shift and its parents'
    std::vector<baseline> baselines_;  // per element: the one set on the line
    // Per element: the element whose unicode-bidi marks hold its text, or
    // kNone; and for such an element, how many marked ones hold it.
    std::vector<std::size_t> mark_owner_, mark_depth_;
    std::vector<placed_glyph> glyphs_;
    std::vector<text_anchor> chunk_anchors_;  // per chunk, as it is set
    std::vector<std::size_t> chunk_first_;    // per chunk: its first glyph
    double pen_x_ = 0, pen_y_ = 0;
    bool vertical_ = false;  // writing-mode of the text element: top to bottom
};

}  // namespace

text_result lay_out(const text_node& root, font_library& fonts) {
    return layout(root, fonts).run();
}

}  // namespace smith::text
