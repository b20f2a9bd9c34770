// A loaded face as the text stage shapes and draws it (HarfBuzz), and the
// fallback list of one font request. Private to text/.
#pragma once

#include <agg_path_storage.h>
#include <agg_trans_affine.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <memory>
#include <string>
#include <vector>

#include "text/font_library.h"

namespace smith::text {

/// Positions a font gives for lines across the text, in em (y up).
struct line_metrics {
    double ascender = 0.8;
    double descender = -0.2;
    double underline_offset = -0.1;  ///< the top of the underline
    double underline_size = 0.05;
    double strikeout_offset = 0.3;  ///< the top of the line-through
    double strikeout_size = 0.05;
    double x_height = 0.5;
};

/// One face of a font file, shaped and drawn at its units per em.
class font_face {
public:
    /// Takes ownership of font; synthetic is a slant made for a face that
    /// has none (identity for none), embolden whether its strokes are
    /// widened, family the name it is reported under.
    font_face(hb_font_t* font, std::string family, const agg::trans_affine& synthetic,
              bool embolden = false);
    ~font_face();
    font_face(const font_face&) = delete;
    font_face& operator=(const font_face&) = delete;

    hb_font_t* font() const { return font_; }
    unsigned units_per_em() const { return units_per_em_; }
    const std::string& family() const { return family_; }
    const line_metrics& metrics() const { return metrics_; }
    bool has_glyph(char32_t c) const;
    /// Whether the face draws some glyphs in colour (layers or bitmaps),
    /// which are set here by their outlines only.
    bool has_colour_glyphs() const;

    /// Appends glyph's outline, in font units with y up, mapped through m
    /// after the face's synthetic emboldening and slant.
    void append_outline(unsigned glyph, const agg::trans_affine& m, agg::path_storage& out) const;

private:
    hb_font_t* font_;
    unsigned units_per_em_;
    std::string family_;
    agg::trans_affine synthetic_;
    double embolden_width_;  // how much wider each stroke grows, font units; 0: none
    line_metrics metrics_;
};

/// The faces of one request in fallback order, loaded when first needed.
class font_set {
public:
    /// The face that sets c: the first that has a glyph for it, else the
    /// first of all; null when no font can be loaded at all.
    font_face* face_for(char32_t c);
    /// The first face that loads, null when none does.
    font_face* primary();
    /// The first family the request named, when no face of that name was
    /// found; else an empty text.
    const std::string& missing_family() const { return missing_family_; }

    /// One face that may set the request's text.
    struct candidate {
        std::string file;
        int index = 0;                  ///< the face in its file, a named instance in the high bits
        FcCharSet* coverage = nullptr;  ///< null: any character may be tried
        std::string family;             ///< the name it is reported under
        FcPattern* pattern = nullptr;   ///< all its names, when fontconfig found it
        agg::trans_affine synthetic;    ///< a slant for an upright face asked to be italic
        bool embolden = false;          ///< a light face asked to be bold
        bool variable = false;          ///< the whole design space: set the axes
        bool failed = false;
        font_face* face = nullptr;
    };

    std::vector<candidate> candidates;
    std::string missing_family_;
    font_request request;
    font_library::impl* library = nullptr;

private:
    font_face* load(candidate& c);
};

}  // namespace smith::text
