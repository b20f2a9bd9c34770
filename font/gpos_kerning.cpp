#include "font/gpos_kerning.h"

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <optional>
#include <unordered_map>
#include <vector>

#include FT_MULTIPLE_MASTERS_H

#include "font/freetype_access.h"
#include "font/freetype_library.h"
#include "font/gpos_pairs.h"

namespace smith {

namespace {

template <class T, void (*Destroy)(T*)>
struct HbDeleter {
    void operator()(T* p) const { Destroy(p); }
};
using FacePtr = std::unique_ptr<hb_face_t, HbDeleter<hb_face_t, hb_face_destroy>>;
using FontPtr = std::unique_ptr<hb_font_t, HbDeleter<hb_font_t, hb_font_destroy>>;
using BufferPtr = std::unique_ptr<hb_buffer_t, HbDeleter<hb_buffer_t, hb_buffer_destroy>>;
using BlobPtr = std::unique_ptr<hb_blob_t, HbDeleter<hb_blob_t, hb_blob_destroy>>;
using FuncsPtr =
    std::unique_ptr<hb_font_funcs_t, HbDeleter<hb_font_funcs_t, hb_font_funcs_destroy>>;

// The shaper maps characters as the FontSource does, legacy character maps
// included, so the pairs kerned are the glyphs whose outlines are exported.
hb_bool_t sourceGlyph(hb_font_t*, void* source, hb_codepoint_t c, hb_codepoint_t* glyph, void*) {
    if (c > 0xFFFF) return false;
    *glyph = static_cast<const FontSource*>(source)->glyphIndex(static_cast<char16_t>(c));
    return *glyph != 0;
}

FuncsPtr sourceGlyphFuncs() {
    FuncsPtr funcs(hb_font_funcs_create());
    hb_font_funcs_set_nominal_glyph_func(funcs.get(), sourceGlyph, nullptr, nullptr);
    hb_font_funcs_make_immutable(funcs.get());
    return funcs;
}

// FreeType's current design coordinates, so the values are the instance's.
void copyVariation(FT_Face face, hb_font_t* font) {
    if (!FT_HAS_MULTIPLE_MASTERS(face)) return;
    FT_MM_Var* mm = nullptr;
    if (FT_Get_MM_Var(face, &mm) != 0) return;
    std::vector<FT_Fixed> blend(mm->num_axis);
    if (FT_Get_Var_Blend_Coordinates(face, mm->num_axis, blend.data()) == 0) {
        std::vector<int> normalized;  // 16.16 to HarfBuzz's 2.14
        for (const FT_Fixed v : blend) normalized.push_back(static_cast<int>(v >> 2));
        hb_font_set_var_coords_normalized(font, normalized.data(), normalized.size());
    }
    FT_Done_MM_Var(freetypeLibrary(), mm);
}

std::vector<hb_tag_t> featureTags(hb_face_t* face, hb_tag_t table) {
    unsigned count = hb_ot_layout_table_get_feature_tags(face, table, 0, nullptr, nullptr);
    std::vector<hb_tag_t> tags(count);
    hb_ot_layout_table_get_feature_tags(face, table, 0, &count, tags.data());
    tags.resize(count);
    return tags;
}

hb_feature_t globalFeature(hb_tag_t tag, bool on) {
    return hb_feature_t{tag, on ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

// The script of the first character that has one of its own, as a shaper
// guesses a run's script; none leaves the default script.
hb_script_t scriptOf(std::span<const hb_codepoint_t> text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (const hb_codepoint_t c : text) {
        const hb_script_t script = hb_unicode_script(unicode, c);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED &&
            script != HB_SCRIPT_UNKNOWN)
            return script;
    }
    return HB_SCRIPT_INVALID;
}

}  // namespace

struct GposKerning::Shaper {
    const FontSource& source;
    hb_tag_t feature;
    hb_direction_t direction;
    FacePtr face;
    FontPtr parent;
    FontPtr font;
    BufferPtr buffer{hb_buffer_create()};
    std::vector<unsigned> lookups;
    // Every other feature of the face off, the kerning feature on or off.
    std::vector<hb_feature_t> kerned;
    std::vector<hb_feature_t> plain;
    // A glyph's advance does not depend on what follows it with kerning off.
    std::unordered_map<hb_codepoint_t, std::optional<hb_position_t>> plainAdvances;

    Shaper(const FontSource& font, KerningDirection d)
        : source(font),
          feature(d == KerningDirection::vertical ? HB_TAG('v', 'k', 'r', 'n')
                                                  : HB_TAG('k', 'e', 'r', 'n')),
          direction(d == KerningDirection::vertical ? HB_DIRECTION_TTB : HB_DIRECTION_LTR) {}

    void open() {
        // Table reads go through FreeType, which also undoes WOFF and WOFF2.
        face.reset(hb_ft_face_create_referenced(freetypeFace(source)));
        parent.reset(hb_font_create(face.get()));
        hb_ot_font_set_funcs(parent.get());  // unhinted font units, HarfBuzz's own tables
        copyVariation(freetypeFace(source), parent.get());
        font.reset(hb_font_create_sub_font(parent.get()));
        static const FuncsPtr funcs = sourceGlyphFuncs();
        hb_font_set_funcs(font.get(), funcs.get(), const_cast<FontSource*>(&source), nullptr);
        copyVariation(freetypeFace(source), font.get());
    }

    void findLookups() {
        hb_set_t* set = hb_set_create();
        const hb_tag_t features[] = {feature, HB_TAG_NONE};
        hb_ot_layout_collect_lookups(face.get(), HB_OT_TAG_GPOS, nullptr, nullptr, features, set);
        for (hb_codepoint_t i = HB_SET_VALUE_INVALID; hb_set_next(set, &i);) lookups.push_back(i);
        hb_set_destroy(set);
    }

    void listFeatures() {
        for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS})
            for (const hb_tag_t tag : featureTags(face.get(), table))
                if (tag != feature) plain.push_back(globalFeature(tag, false));
        kerned = plain;
        kerned.push_back(globalFeature(feature, true));
        plain.push_back(globalFeature(feature, false));
    }

    // The first glyph's advance along the direction, when every character
    // shapes as its own glyph.
    std::optional<hb_position_t> firstAdvance(std::span<const hb_codepoint_t> text,
                                              const std::vector<hb_feature_t>& features) {
        hb_buffer_t* b = buffer.get();
        hb_buffer_clear_contents(b);
        hb_buffer_add_codepoints(b, text.data(), static_cast<int>(text.size()), 0,
                                 static_cast<int>(text.size()));
        hb_buffer_set_direction(b, direction);
        hb_buffer_set_script(b, scriptOf(text));
        hb_shape(font.get(), b, features.data(), static_cast<unsigned>(features.size()));
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, nullptr);
        if (count != text.size()) return std::nullopt;
        for (unsigned i = 0; i < count; ++i)
            if (info[i].codepoint != source.glyphIndex(static_cast<char16_t>(text[i])))
                return std::nullopt;
        return HB_DIRECTION_IS_VERTICAL(direction) ? pos[0].y_advance : pos[0].x_advance;
    }
};

GposKerning::GposKerning(const FontSource& font, KerningDirection direction)
    : shaper_(std::make_unique<Shaper>(font, direction)) {
    if (!freetypeFace(font)) return;
    shaper_->open();
    shaper_->findLookups();
    if (available()) shaper_->listFeatures();
}

GposKerning::~GposKerning() = default;

bool GposKerning::available() const {
    return !shaper_->lookups.empty();
}

void GposKerning::collectPairs(
    std::span<const std::uint32_t> glyphs,
    const std::function<void(std::uint32_t, std::uint32_t)>& pair) const {
    if (!available()) return;
    const BlobPtr gpos(hb_face_reference_table(shaper_->face.get(), HB_OT_TAG_GPOS));
    unsigned length = 0;
    const char* data = hb_blob_get_data(gpos.get(), &length);
    collectGposPairs({reinterpret_cast<const unsigned char*>(data), length}, shaper_->lookups,
                     glyphs, pair);
}

std::int32_t GposKerning::adjustment(char16_t left, char16_t right) const {
    if (!available()) return 0;
    const hb_codepoint_t pair[] = {left, right};
    const std::optional<hb_position_t> kerned = shaper_->firstAdvance(pair, shaper_->kerned);
    if (!kerned) return 0;
    auto [plain, added] = shaper_->plainAdvances.try_emplace(left);
    if (added) plain->second = shaper_->firstAdvance({pair, 1}, shaper_->plain);
    return plain->second ? *kerned - *plain->second : 0;
}

}  // namespace smith
