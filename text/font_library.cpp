#include "text/font_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>

#include <hb-ot.h>

#include "core/ascii_text.h"
#include "text/font_face.h"

namespace smith::text {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    return to_lower(a) == to_lower(b);
}

// Whether the pattern's family names (in every language it gives) hold name.
bool has_family(FcPattern* p, std::string_view name) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (same_name(reinterpret_cast<const char*>(family), name)) return true;
    return false;
}

std::string first_family(FcPattern* p) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &family) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(family);
}

// The request as a fontconfig pattern, substituted as every program does.
FcPattern* pattern_of(const font_request& r) {
    FcPattern* p = FcPatternCreate();
    for (const std::string& family : r.families)
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(p, FC_WEIGHT, FcWeightFromOpenTypeDouble(std::clamp(r.weight, 1, 1000)));
    FcPatternAddInteger(p, FC_SLANT,
                        r.slant == font_slant::italic    ? FC_SLANT_ITALIC
                        : r.slant == font_slant::oblique ? FC_SLANT_OBLIQUE
                                                         : FC_SLANT_ROMAN);
    FcPatternAddDouble(p, FC_WIDTH, std::clamp(r.stretch, 50.0, 200.0));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

// What fontconfig's own rules for synthetic faces decide, decided here so
// that it does not hang on whether the machine's configuration has them:
// an upright face set for italic or oblique text is slanted...
agg::trans_affine synthetic_slant(const font_request& r, FcPattern* face) {
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(face, FC_SLANT, 0, &slant);
    if (r.slant == font_slant::normal || slant != FC_SLANT_ROMAN) return {};
    // fontconfig's matrix: x moved by a fifth of y (about 11 degrees), y up.
    return agg::trans_affine(1, 0, 0.2, 1, 0, 0);
}

// ... and a face of medium weight or lighter set for bold text is
// emboldened, unless it is variable and takes the weight on its axis.
bool synthetic_bold(const font_request& r, FcPattern* face, bool variable) {
    double weight = FC_WEIGHT_REGULAR;
    if (variable || FcPatternGetDouble(face, FC_WEIGHT, 0, &weight) != FcResultMatch) return false;
    return r.weight >= 600 && weight <= FC_WEIGHT_MEDIUM;
}

bool is_scalable(FcPattern* p) {
    FcBool scalable = FcTrue;
    FcPatternGetBool(p, FC_SCALABLE, 0, &scalable);
    return scalable;
}

// The faces of every font file in dirs and the folders below them, read
// without fontconfig's cache (the folders are the caller's, not the
// system's).
FcFontSet* scan_dirs(const std::vector<std::string>& dirs) {
    namespace fs = std::filesystem;
    FcFontSet* set = FcFontSetCreate();
    for (const std::string& dir : dirs) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error)) continue;
            const std::string file = it->path().string();
            FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.c_str()), -1, nullptr, nullptr,
                               set);
        }
    }
    return set;
}

}  // namespace

bool is_generic_family(const std::string& name) {
    return name == "serif" || name == "sans-serif" || name == "monospace" || name == "cursive" ||
           name == "fantasy" || name == "system-ui";
}

struct font_library::impl {
    font_options options;
    FcFontSet* dir_fonts = nullptr;  // the faces of options.font_dirs' files
    std::vector<FcFontSet*> sorted;  // kept: the candidates' coverage lives in them
    std::vector<std::pair<font_request, std::unique_ptr<font_set>>> sets;
    // By file, face, weight and stretch axes, variations, and synthetic
    // slant and boldness.
    std::map<std::tuple<std::string, int, int, int, std::vector<std::string>, bool, bool>,
             std::unique_ptr<font_face>>
        faces;

    ~impl() {
        for (FcFontSet* s : sorted) FcFontSetDestroy(s);
        if (dir_fonts) FcFontSetDestroy(dir_fonts);
    }

    void add_mapped(const font_request& r, font_set& set) {
        for (const std::string& family : r.families)
            for (const auto& [name, file] : options.font_map)
                if (same_name(name, family)) {
                    font_set::candidate c;
                    c.file = file;
                    c.family = name;
                    set.candidates.push_back(std::move(c));
                }
    }

    // Faces of the named folders whose family the request names.
    void add_from_dirs(const font_request& r, font_set& set) {
        if (!dir_fonts) return;
        for (const std::string& family : r.families) {
            if (is_generic_family(family)) continue;
            font_request one = r;
            one.families = {family};
            append_sorted(one, set, family, dir_fonts);
        }
    }

    // The installed faces (or those of from) in fontconfig's order for the
    // request; with only_family, those of that family alone.
    void append_sorted(const font_request& r, font_set& set, const std::string& only_family = {},
                       FcFontSet* from = nullptr) {
        FcPattern* p = pattern_of(r);
        FcResult result;
        FcFontSet* fonts = from ? FcFontSetSort(nullptr, &from, 1, p, FcTrue, nullptr, &result)
                                : FcFontSort(nullptr, p, FcTrue, nullptr, &result);
        if (fonts) {
            sorted.push_back(fonts);
            for (int i = 0; i < fonts->nfont; ++i) {
                FcPattern* f = fonts->fonts[i];
                if (!is_scalable(f)) continue;
                if (!only_family.empty() && !has_family(f, only_family)) continue;
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
                FcPatternGetInteger(f, FC_INDEX, 0, &index);
                FcCharSet* coverage = nullptr;
                FcPatternGetCharSet(f, FC_CHARSET, 0, &coverage);
                FcBool variable = FcFalse;
                FcPatternGetBool(f, FC_VARIABLE, 0, &variable);
                font_set::candidate c;
                c.file = reinterpret_cast<const char*>(file);
                c.index = index;
                c.coverage = coverage;
                c.family = first_family(f);
                c.pattern = f;
                c.variable = variable;
                c.synthetic = synthetic_slant(r, f);
                c.embolden = synthetic_bold(r, f, variable);
                set.candidates.push_back(std::move(c));
            }
        }
        FcPatternDestroy(p);
    }

    // The first family the request names, when none of the candidates
    // before the installed ones' default carries it.
    static std::string missing_family(const font_request& r, const font_set& set) {
        for (const std::string& family : r.families) {
            if (is_generic_family(family)) return {};
            for (const font_set::candidate& c : set.candidates)
                if (c.pattern ? has_family(c.pattern, family) : same_name(c.family, family))
                    return {};
            return family;
        }
        return {};
    }

    // A variable face takes the weight and stretch asked for on its axes
    // (when fontconfig gave its whole design space), then the variation
    // settings, which win.
    static void set_axes(hb_font_t* font, bool variable, int weight, int stretch,
                         const std::vector<std::string>& settings) {
        if (!hb_ot_var_has_data(hb_font_get_face(font))) return;
        std::vector<hb_variation_t> axes;
        if (variable) {
            axes.push_back({HB_TAG('w', 'g', 'h', 't'), float(weight)});
            axes.push_back({HB_TAG('w', 'd', 't', 'h'), float(stretch)});
        }
        for (const std::string& s : settings) {
            hb_variation_t v;
            if (hb_variation_from_string(s.c_str(), static_cast<int>(s.size()), &v))
                axes.push_back(v);
        }
        if (!axes.empty())
            hb_font_set_variations(font, axes.data(), static_cast<unsigned>(axes.size()));
    }

    font_face* load(const font_set::candidate& c, const font_request& r) {
        const int weight = c.variable ? r.weight : 0;
        const int stretch = c.variable ? static_cast<int>(std::lround(r.stretch)) : 0;
        auto& slot = faces[{c.file, c.index, weight, stretch, r.variations,
                            !c.synthetic.is_identity(), c.embolden}];
        if (slot) return slot.get();
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(c.file.c_str());
        if (!blob) return nullptr;
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(c.index) & 0xffff);
        hb_blob_destroy(blob);
        if (hb_face_get_glyph_count(face) == 0) {
            hb_face_destroy(face);
            return nullptr;
        }
        hb_font_t* font = hb_font_create(face);
        hb_face_destroy(face);
        if (const unsigned instance = static_cast<unsigned>(c.index) >> 16; instance > 0)
            hb_font_set_var_named_instance(font, instance - 1);
        set_axes(font, c.variable, weight, stretch, r.variations);
        slot = std::make_unique<font_face>(font, c.family, c.synthetic, c.embolden);
        return slot.get();
    }
};

font_library::font_library(const font_options& options) : impl_(std::make_unique<impl>()) {
    impl_->options = options;
    if (!options.font_dirs.empty()) impl_->dir_fonts = scan_dirs(options.font_dirs);
}

font_library::~font_library() = default;

font_set& font_library::fonts_for(const font_request& request) {
    for (auto& [r, set] : impl_->sets)
        if (r == request) return *set;
    auto set = std::make_unique<font_set>();
    set->request = request;
    set->library = impl_.get();
    impl_->add_mapped(request, *set);
    impl_->add_from_dirs(request, *set);
    const std::size_t chosen = set->candidates.size();
    impl_->append_sorted(request, *set);
    // The installed default is not a match of the family's name.
    set->missing_family_ = chosen > 0 ? std::string{} : impl::missing_family(request, *set);
    impl_->sets.emplace_back(request, std::move(set));
    return *impl_->sets.back().second;
}

font_face* font_set::load(candidate& c) {
    if (!c.face && !c.failed) {
        c.face = library->load(c, request);
        c.failed = !c.face;
    }
    return c.face;
}

font_face* font_set::face_for(char32_t c) {
    for (candidate& k : candidates) {
        if (k.failed || (k.coverage && !FcCharSetHasChar(k.coverage, c))) continue;
        font_face* face = load(k);
        if (face && face->has_glyph(c)) return face;
    }
    return primary();
}

font_face* font_set::primary() {
    for (candidate& k : candidates)
        if (font_face* face = load(k)) return face;
    return nullptr;
}

}  // namespace smith::text
