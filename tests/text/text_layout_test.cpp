// Text laid out with the fonts of the tests' private configuration (DejaVu,
// WenQuanYi, Noto): positions, fallback, bidi order, decorations, limits.
#include "text/text_layout.h"

#include <agg_bounding_rect.h>
#include <gtest/gtest.h>

#include <cmath>

#include "text/bidi.h"

namespace smith::text {
namespace {

struct box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

box bounds_of(const agg::path_storage& path) {
    box b;
    agg::path_storage copy = path;
    agg::bounding_rect_single(copy, 0, &b.x1, &b.y1, &b.x2, &b.y2);
    return b;
}

box bounds_of(const text_result& r) {
    box all{1e300, 1e300, -1e300, -1e300};
    for (const text_piece& p : r.pieces) {
        const box b = bounds_of(p.outline);
        all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
               std::max(all.y2, b.y2)};
    }
    return all;
}

text_node line(const char* characters, const char* family = "DejaVu Sans", double size = 20) {
    text_node n;
    n.characters = characters;
    n.style.font.families = {family};
    n.style.font_size = size;
    return n;
}

class TextLayout : public ::testing::Test {
protected:
    font_library fonts;
};

TEST_F(TextLayout, GlyphsSitOnTheBaselineAtTheGivenPoint) {
    text_node n = line("H");
    n.x = {10};
    n.y = {50};
    const box b = bounds_of(lay_out(n, fonts));
    // DejaVu Sans's H: cap height 0.729 em, a left bearing of 0.098 em.
    EXPECT_NEAR(b.y2, 50, 0.01);
    EXPECT_NEAR(b.y1, 50 - 0.729 * 20, 0.05);
    EXPECT_NEAR(b.x1, 10 + 0.098 * 20, 0.05);
}

TEST_F(TextLayout, KerningBringsAVTogetherUnlessTurnedOff) {
    text_node kerned = line("AV");
    text_node plain = kerned;
    plain.style.kerning = false;
    EXPECT_LT(bounds_of(lay_out(kerned, fonts)).x2, bounds_of(lay_out(plain, fonts)).x2 - 0.5);
}

struct anchor_case {
    text_anchor anchor;
    double share;  // of the width left of x
};

class Anchors : public TextLayout, public ::testing::WithParamInterface<anchor_case> {};

TEST_P(Anchors, MoveTheChunk) {
    text_node n = line("IIII");
    n.style.anchor = GetParam().anchor;
    n.x = {100};
    const box b = bounds_of(lay_out(n, fonts));
    const double width = b.x2 - b.x1;
    // The bearings of the I make the box a little narrower than the advance.
    EXPECT_NEAR(100 - b.x1, GetParam().share * width, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, Anchors,
                         ::testing::Values(anchor_case{text_anchor::start, 0},
                                           anchor_case{text_anchor::middle, 0.5},
                                           anchor_case{text_anchor::end, 1}));

TEST_F(TextLayout, LetterAndWordSpacingWidenTheLine) {
    const double plain = bounds_of(lay_out(line("a b"), fonts)).x2;
    text_node spaced = line("a b");
    spaced.style.letter_spacing = 5;
    spaced.style.word_spacing = 7;
    EXPECT_NEAR(bounds_of(lay_out(spaced, fonts)).x2, plain + 2 * 5 + 7, 0.01);
}

TEST_F(TextLayout, EachCharacterTakesItsOwnPosition) {
    text_node n = line("ii");
    n.x = {0, 100};
    const text_result r = lay_out(n, fonts);
    const box b = bounds_of(r);
    EXPECT_GT(b.x2, 100);
    EXPECT_LT(b.x1, 10);
}

// A Chinese caption in a Latin family still shows, in a font that has it.
TEST_F(TextLayout, CharactersALatinFontLacksFallBackToAnother) {
    text_node n = line("A中文");
    const text_result r = lay_out(n, fonts);
    const box b = bounds_of(r);
    EXPECT_GT(b.x2 - b.x1, 2 * 20 * 0.9);  // three glyphs, two of them an em wide
    EXPECT_TRUE(r.substitutions.empty());
}

TEST_F(TextLayout, AMissingFamilyIsReportedWithTheOneUsed) {
    text_node n = line("中文", "SimHei");
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.substitutions.size(), 1u);
    EXPECT_EQ(r.substitutions[0].requested, "SimHei");
    EXPECT_FALSE(r.substitutions[0].used.empty());
    EXPECT_GT(bounds_of(r).x2, 30);
}

TEST_F(TextLayout, FontDirectoriesAndMappedFilesAnswerFirst) {
    font_options options;
    options.font_map = {{"My Caption", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}};
    font_library mapped(options);
    text_node n = line("iiii", "My Caption");
    const text_result r = lay_out(n, mapped);
    EXPECT_TRUE(r.substitutions.empty());
    // A monospaced i is as wide as any other letter: 0.602 em.
    EXPECT_GT(bounds_of(r).x2, 3 * 0.6 * 20);
}

TEST(Bidi, RightToLeftRunsStandReversed) {
    const std::u32string text = U"ab \u05d0\u05d1 cd";
    const std::vector<unsigned char> levels = embedding_levels(text, false);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[3], 1);
    EXPECT_EQ(visual_order({0, 1, 2, 1, 0}), (std::vector<std::size_t>{0, 3, 2, 1, 4}));
    EXPECT_EQ(visual_order({1, 2, 1}), (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(TextLayout, ArabicIsShapedRightToLeft) {
    // "سلام": joined forms are narrower than the isolated letters side by side.
    text_node word = line("\u0633\u0644\u0627\u0645", "Noto Sans Arabic");
    const double joined = bounds_of(lay_out(word, fonts)).x2;
    text_node apart = line("\u0633 \u0644 \u0627 \u0645", "Noto Sans Arabic");
    EXPECT_LT(joined, bounds_of(lay_out(apart, fonts)).x2);
}

TEST_F(TextLayout, DecorationsLieUnderAndOverTheTextInTheDecoratingElementsPiece) {
    text_node n = line("a");
    n.tag = 1;
    n.characters = "a";
    n.breaks = {1};
    text_node child = line("bc");
    child.tag = 2;
    n.children.push_back(child);
    n.style.decorations = underline | line_through;
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.pieces.size(), 4u);
    EXPECT_EQ(r.pieces[0].tag, 1u);  // the underline, beneath
    EXPECT_EQ(r.pieces[3].tag, 1u);  // the line through, above
    const box under = bounds_of(r.pieces[0].outline);
    const box through = bounds_of(r.pieces[3].outline);
    const box glyphs = bounds_of(r.pieces[2].outline);
    EXPECT_GT(under.y1, 0);               // below the baseline
    EXPECT_LT(through.y2, 0);             // above it
    EXPECT_NEAR(under.x2, glyphs.x2, 2);  // across the child's glyphs too
}

TEST_F(TextLayout, BaselineShiftRaisesTheElementsGlyphs) {
    text_node n = line("x");
    n.style.baseline_shift = 8;
    EXPECT_NEAR(bounds_of(lay_out(n, fonts)).y2, -8, 0.01);
}

TEST_F(TextLayout, TextLengthStretchesTheSpacing) {
    text_node n = line("iii");
    n.style.text_length = 200;
    const box b = bounds_of(lay_out(n, fonts));
    EXPECT_GT(b.x2, 180);
}

// "A", then a span of "iii" with a textLength, then "B".
text_node span_with_length(double length, bool adjust_glyphs) {
    text_node n = line("AB");
    n.breaks = {1};
    text_node span = line("iii");
    span.tag = 1;
    span.style.text_length = length;
    span.style.adjust_glyphs = adjust_glyphs;
    n.children.push_back(span);
    return n;
}

TEST_F(TextLayout, TextLengthOnASpanSpacesItsGlyphsAndMovesTheRestOn) {
    const text_result short_span = lay_out(span_with_length(100, false), fonts);
    const text_result long_span = lay_out(span_with_length(150, false), fonts);
    ASSERT_EQ(short_span.pieces.size(), 3u);
    ASSERT_EQ(long_span.pieces.size(), 3u);
    const box a = bounds_of(short_span.pieces[1].outline),
              b = bounds_of(long_span.pieces[1].outline);
    EXPECT_NEAR(b.x1, a.x1, 1e-9);  // the span's first glyph stays
    EXPECT_NEAR(b.x2 - b.x1, a.x2 - a.x1 + 50, 1e-6);
    // The text after it moves on by the three gaps, the one after the span's
    // last glyph too.
    EXPECT_NEAR(bounds_of(long_span.pieces[2].outline).x1,
                bounds_of(short_span.pieces[2].outline).x1 + 75, 1e-6);
}

TEST_F(TextLayout, SpacingAndGlyphsOnASpanWidensItsGlyphs) {
    const text_result wide = lay_out(span_with_length(60, true), fonts);
    const text_result wider = lay_out(span_with_length(120, true), fonts);
    const box w = bounds_of(wide.pieces[1].outline), v = bounds_of(wider.pieces[1].outline);
    EXPECT_NEAR(v.x2 - v.x1, 2 * (w.x2 - w.x1), 1e-6);  // every glyph and gap twice as wide
    EXPECT_NEAR(bounds_of(wider.pieces[2].outline).x1 - bounds_of(wide.pieces[2].outline).x1, 60,
                1e-6);
}

TEST_F(TextLayout, TextLengthKeepsTheAnchoredEndInPlace) {
    text_node n = line("iii");
    n.x = {200};
    n.style.anchor = text_anchor::end;
    n.style.text_length = 100;
    const box b = bounds_of(lay_out(n, fonts));
    EXPECT_GT(b.x2, 195);  // the last i's right bearing short of 200
    EXPECT_LE(b.x2, 200);
    EXPECT_GT(b.x1, 100);
    EXPECT_LT(b.x1, 105);
}

TEST_F(TextLayout, AHugeFontSizeStaysFinite) {
    text_node n = line("W");
    n.style.font_size = 1e300;
    const box b = bounds_of(lay_out(n, fonts));
    EXPECT_TRUE(std::isfinite(b.x2) && std::isfinite(b.y1));
    EXPECT_LE(b.x2, 2 * max_font_size);
}

TEST_F(TextLayout, DeeplyNestedSpansAreSet) {
    text_node root = line("");
    text_node* at = &root;
    for (int i = 0; i < 10000; ++i) {
        at->breaks = {0};
        at->children.push_back(line(i + 1 == 10000 ? "deep" : ""));
        at = &at->children.back();
    }
    const text_result r = lay_out(root, fonts);
    EXPECT_EQ(r.pieces.size(), 1u);
}

// Embeddings nest deeper than the bidirectional algorithm counts: the
// marks stop at its limit and every letter is still set.
TEST_F(TextLayout, DeeplyNestedIsolationsAreSet) {
    text_node root = line("");
    text_node* at = &root;
    for (int i = 0; i < 10000; ++i) {
        at->breaks = {1};
        at->characters = "a";
        at->style.bidi = i % 2 ? bidi_mode::isolate_override : bidi_mode::embed;
        at->style.right_to_left = i % 3 == 0;
        at->children.push_back(line("b"));
        at = &at->children.back();
    }
    const text_result r = lay_out(root, fonts);
    EXPECT_EQ(r.left_out, 0u);
    EXPECT_GT(bounds_of(r).x2 - bounds_of(r).x1, 10000 * 0.5 * 20);
}

// Vertical text runs down from its point: Chinese upright, Latin turned so
// that a word is taller than it is wide.
TEST_F(TextLayout, VerticalTextRunsDownWithLatinTurned) {
    text_node chinese = line("竖排标题", "WenQuanYi Micro Hei");
    chinese.style.vertical = true;
    chinese.x = {50};
    chinese.y = {10};
    const box c = bounds_of(lay_out(chinese, fonts));
    EXPECT_GT(c.y2 - c.y1, 3 * (c.x2 - c.x1));
    EXPECT_NEAR((c.x1 + c.x2) / 2, 50, 2);  // centred on the line
    text_node latin = line("WWWW");
    latin.style.vertical = true;
    const box l = bounds_of(lay_out(latin, fonts));
    EXPECT_GT(l.y2 - l.y1, 2 * (l.x2 - l.x1));
    EXPECT_GE(l.y1, -0.5);  // below its point
}

// An upright glyph sits where the font's vertical origin puts it, as
// Chromium and librsvg draw it: WenQuanYi's sets its ink about three
// quarters of an em below the point. A turned Latin letter after it starts
// an advance further down, centred across the line.
TEST_F(TextLayout, UprightGlyphsFollowTheFontsVerticalOrigin) {
    text_node n = line("口", "WenQuanYi Micro Hei", 100);
    n.style.vertical = true;
    n.x = {100};
    n.y = {100};
    n.tag = 1;
    n.breaks = {std::string("口").size()};
    text_node latin = line("S", "WenQuanYi Micro Hei", 100);
    latin.tag = 2;
    n.children.push_back(latin);
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.pieces.size(), 2u);
    const box upright = bounds_of(r.pieces[0].outline), turned = bounds_of(r.pieces[1].outline);
    EXPECT_NEAR(upright.y1, 100 + 0.73 * 100, 3);
    EXPECT_NEAR((upright.x1 + upright.x2) / 2, 100, 2);
    EXPECT_GE(turned.y1, 200);
    EXPECT_NEAR((turned.x1 + turned.x2) / 2, 100, 10);
}

struct orientation_case {
    const char* text;
    orientation how;
    bool wider_than_tall;
};

class GlyphOrientation : public TextLayout,
                         public ::testing::WithParamInterface<orientation_case> {};

// A tall "l" and a flat "一" in vertical text, turned or standing.
TEST_P(GlyphOrientation, StandsOrTurnsEachGlyph) {
    text_node n = line(GetParam().text, "WenQuanYi Micro Hei");
    n.style.vertical = true;
    n.style.glyph_orientation = GetParam().how;
    const box b = bounds_of(lay_out(n, fonts));
    EXPECT_EQ(b.x2 - b.x1 > b.y2 - b.y1, GetParam().wider_than_tall);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlyphOrientation,
                         ::testing::Values(orientation_case{"l", orientation::mixed, true},
                                           orientation_case{"l", orientation::upright, false},
                                           orientation_case{"一", orientation::mixed, true},
                                           orientation_case{"一", orientation::sideways, false}));

TEST_F(TextLayout, DominantBaselineMovesTheTextOntoTheGivenY) {
    text_node hanging = line("x");
    hanging.style.dominant = baseline::text_top;
    EXPECT_GT(bounds_of(lay_out(hanging, fonts)).y1, 0);  // the glyph hangs below y
    text_node central = line("H");
    central.style.dominant = baseline::central;
    const box b = bounds_of(lay_out(central, fonts));
    EXPECT_LT(b.y1, 0);
    EXPECT_GT(b.y2, 0);
}

// alignment-baseline sets the span's own text and its children's on
// another of their font's baselines; the text around keeps its own.
TEST_F(TextLayout, AlignmentBaselineMovesTheSpanAndWhatItHolds) {
    text_node n = line("x");
    n.tag = 1;
    n.breaks = {1};
    text_node span = line("");
    span.tag = 2;
    span.style.alignment = baseline::text_top;
    span.breaks = {0};
    text_node inner = line("x");
    inner.tag = 3;
    span.children.push_back(inner);
    n.children.push_back(span);
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.pieces.size(), 2u);
    EXPECT_NEAR(bounds_of(r.pieces[0].outline).y2, 0, 0.01);  // on the alphabetic baseline
    EXPECT_GT(bounds_of(r.pieces[1].outline).y1, 0);          // hanging below it
}

struct bidi_case {
    bidi_mode mode;
    bool mark_first;  // the "!" stands left of the "x"
};

class UnicodeBidi : public TextLayout, public ::testing::WithParamInterface<bidi_case> {};

// A right-to-left span holding "x" and "!" in spans of their own, in a left
// to right text: embedded or isolated, the closing "!" takes the span's
// direction and stands first; plaintext takes the direction of the "x".
TEST_P(UnicodeBidi, OrdersTheSpansText) {
    text_node n = line("");
    n.breaks = {0};
    text_node span = line("");
    span.style.right_to_left = true;
    span.style.bidi = GetParam().mode;
    span.breaks = {0, 0};
    text_node letter = line("x");
    letter.tag = 1;
    text_node mark = line("!");
    mark.tag = 2;
    span.children = {letter, mark};
    n.children.push_back(span);
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.pieces.size(), 2u);
    EXPECT_EQ(r.pieces[0].tag, GetParam().mark_first ? 2u : 1u);  // pieces run left to right
    EXPECT_LT(bounds_of(r.pieces[0].outline).x2, bounds_of(r.pieces[1].outline).x1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnicodeBidi,
                         ::testing::Values(bidi_case{bidi_mode::normal, false},
                                           bidi_case{bidi_mode::embed, true},
                                           bidi_case{bidi_mode::isolate, true},
                                           bidi_case{bidi_mode::bidi_override, true},
                                           bidi_case{bidi_mode::isolate_override, true},
                                           bidi_case{bidi_mode::plaintext, false}));

// An override turns even Latin letters right to left.
TEST_F(TextLayout, BidiOverrideReversesLatin) {
    text_node n = line("");
    n.breaks = {0};
    text_node a = line("A"), b = line("B");
    a.tag = 1;
    b.tag = 2;
    a.style.right_to_left = b.style.right_to_left = true;
    text_node span = line("");
    span.style.right_to_left = true;
    span.style.bidi = bidi_mode::bidi_override;
    span.breaks = {0, 0};
    span.children = {a, b};
    n.children.push_back(span);
    const text_result r = lay_out(n, fonts);
    ASSERT_EQ(r.pieces.size(), 2u);
    EXPECT_EQ(r.pieces[0].tag, 2u);  // B is set first, on the left
    EXPECT_LT(bounds_of(r.pieces[0].outline).x2, bounds_of(r.pieces[1].outline).x1);
}

// rsvg-convert draws no textPath: these rows check the glyphs' places along
// the path by geometry.
text_node on_path(const char* characters, double x1, double y1, double x2, double y2) {
    text_node root = line("");
    root.breaks = {0};
    text_node path = line(characters);
    path.on_path = true;
    path.path.move_to(x1, y1);
    path.path.line_to(x2, y2);
    root.children.push_back(path);
    return root;
}

TEST_F(TextLayout, AStraightPathSetsTheTextAsALineWould) {
    const box along = bounds_of(lay_out(on_path("Path", 10, 100, 300, 100), fonts));
    text_node plain = line("Path");
    plain.x = {10};
    plain.y = {100};
    const box straight = bounds_of(lay_out(plain, fonts));
    EXPECT_NEAR(along.x1, straight.x1, 1e-6);
    EXPECT_NEAR(along.y1, straight.y1, 1e-6);
    EXPECT_NEAR(along.x2, straight.x2, 1e-6);
}

TEST_F(TextLayout, GlyphsTurnWithThePathAndStartAtTheOffset) {
    text_node down = on_path("Path", 50, 0, 50, 300);
    down.children[0].start_offset = 0.5;
    down.children[0].start_is_share = true;
    const box b = bounds_of(lay_out(down, fonts));
    EXPECT_GT(b.y2 - b.y1, 2 * (b.x2 - b.x1));  // running down
    EXPECT_GE(b.y1, 150 - 1e-6);                // from the middle of the path
    EXPECT_LT(b.x1, 50);                        // the glyphs' tops face right: x to the left
}

TEST_F(TextLayout, GlyphsBeyondThePathsEndAreNotDrawn) {
    const box b = bounds_of(lay_out(on_path("iiiiiiiiiiiiiiiiiiii", 0, 50, 30, 50), fonts));
    EXPECT_LT(b.x2, 35);
}

TEST_F(TextLayout, TheRightSideRunsThePathBackwards) {
    text_node right = on_path("Path", 0, 100, 300, 100);
    right.children[0].path_reversed = true;
    const box b = bounds_of(lay_out(right, fonts));
    EXPECT_GT(b.x1, 200);  // from the far end, upside down
    EXPECT_GT(b.y2, 105);
}

TEST_F(TextLayout, StretchOnAStraightPathSetsTheGlyphsAsTheyAre) {
    const box rigid = bounds_of(lay_out(on_path("Path", 10, 100, 300, 100), fonts));
    text_node bent = on_path("Path", 10, 100, 300, 100);
    bent.children[0].bend_glyphs = true;
    const box b = bounds_of(lay_out(bent, fonts));
    EXPECT_NEAR(b.x1, rigid.x1, 0.05);
    EXPECT_NEAR(b.y1, rigid.y1, 0.05);
    EXPECT_NEAR(b.x2, rigid.x2, 0.05);
    EXPECT_NEAR(b.y2, rigid.y2, 0.05);
}

// Bent round a circle of radius 30, the flat top and foot of each H become
// arcs: every point of its outline lies between the circle and the circle
// grown by the cap height, which an H set rigidly overshoots at its corners.
TEST_F(TextLayout, StretchBendsEachGlyphRoundTheCurve) {
    text_node root = line("");
    root.breaks = {0};
    text_node path = line("HHH");
    path.on_path = true;
    path.bend_glyphs = true;
    constexpr double kRadius = 30;
    for (int i = 0; i <= 720; ++i) {
        const double a = i * 3.14159265358979323846 / 360;
        if (i == 0)
            path.path.move_to(kRadius, 0);
        else
            path.path.line_to(kRadius * std::cos(a), kRadius * std::sin(a));
    }
    root.children.push_back(path);
    const text_result r = lay_out(root, fonts);
    ASSERT_EQ(r.pieces.size(), 1u);
    agg::path_storage outline = r.pieces[0].outline;
    double x, y, nearest = 1e300, farthest = 0;
    for (unsigned cmd; !agg::is_stop(cmd = outline.vertex(&x, &y));) {
        if (!agg::is_vertex(cmd)) continue;
        nearest = std::min(nearest, std::hypot(x, y));
        farthest = std::max(farthest, std::hypot(x, y));
    }
    EXPECT_NEAR(nearest, kRadius, 0.05);
    EXPECT_NEAR(farthest, kRadius + 0.729 * 20, 0.05);
}

// Decorations on a path: each glyph carries its piece of the line, so on a
// straight path they join into the line the same text has on a baseline.
TEST_F(TextLayout, DecorationsFollowThePathGlyphByGlyph) {
    text_node plain = line("Path");
    plain.x = {10};
    plain.y = {100};
    plain.style.decorations = underline;
    const text_result straight = lay_out(plain, fonts);
    ASSERT_EQ(straight.pieces.size(), 2u);
    const box expected = bounds_of(straight.pieces[0].outline);
    for (bool bend : {false, true}) {
        text_node along = on_path("Path", 10, 100, 300, 100);
        along.style.decorations = underline;
        along.children[0].bend_glyphs = bend;
        const text_result r = lay_out(along, fonts);
        ASSERT_EQ(r.pieces.size(), 2u);
        const box b = bounds_of(r.pieces[0].outline);
        EXPECT_NEAR(b.x1, expected.x1, 1e-6);
        EXPECT_NEAR(b.x2, expected.x2, 1e-6);
        EXPECT_NEAR(b.y1, expected.y1, 1e-6);
        EXPECT_NEAR(b.y2, expected.y2, 1e-6);
    }
    text_node down = on_path("Path", 50, 0, 50, 300);
    down.style.decorations = underline;
    const box d = bounds_of(lay_out(down, fonts).pieces[0].outline);
    EXPECT_GT(d.y2 - d.y1, 10 * (d.x2 - d.x1));  // turned with the glyphs
    EXPECT_LT(d.x2, 50);                         // below the baseline: left of a path running down
}

TEST_F(TextLayout, FeaturesTurnLigaturesOff) {
    const text_result joined = lay_out(line("ffi fl"), fonts);
    text_node apart = line("ffi fl");
    apart.style.features = {"liga=0"};
    const text_result separate = lay_out(apart, fonts);
    ASSERT_EQ(joined.pieces.size(), 1u);
    ASSERT_EQ(separate.pieces.size(), 1u);
    EXPECT_NE(joined.pieces[0].outline.total_vertices(),
              separate.pieces[0].outline.total_vertices());
}

// WenQuanYi has no bold face: bold text grows its strokes by a 24th of an
// em, in place, the advances kept.
TEST_F(TextLayout, BoldWithoutABoldFaceGrowsTheStrokesInPlace) {
    const auto flat_then_i = [&](int weight) {
        text_node n = line("一", "WenQuanYi Micro Hei", 48);
        n.style.font.weight = weight;
        n.breaks = {n.characters.size()};
        n.children.push_back(line("i", "WenQuanYi Micro Hei", 48));
        n.children[0].tag = 1;
        return lay_out(n, fonts);
    };
    const text_result regular = flat_then_i(400), bold = flat_then_i(700);
    ASSERT_EQ(bold.pieces.size(), 2u);
    const box r = bounds_of(regular.pieces[0].outline), b = bounds_of(bold.pieces[0].outline);
    EXPECT_NEAR((b.y2 - b.y1) - (r.y2 - r.y1), 48.0 / 24, 0.2);
    EXPECT_NEAR(b.x1 + b.x2, r.x1 + r.x2, 0.2);
    EXPECT_NEAR(bounds_of(bold.pieces[1].outline).x1, bounds_of(regular.pieces[1].outline).x1,
                0.01);
}

// The tests' fonts have no oblique DejaVu Sans: italic text slants the
// upright face by a fifth of the height, its foot on the baseline kept.
TEST_F(TextLayout, ItalicWithoutAnItalicFaceIsSlanted) {
    const box upright = bounds_of(lay_out(line("l", "DejaVu Sans", 48), fonts));
    text_node italic = line("l", "DejaVu Sans", 48);
    italic.style.font.slant = font_slant::italic;
    const box b = bounds_of(lay_out(italic, fonts));
    const double height = upright.y2 - upright.y1;
    EXPECT_NEAR(b.x2 - b.x1, upright.x2 - upright.x1 + 0.2 * height, 0.1);
    EXPECT_NEAR(b.x1, upright.x1, 0.01);
    EXPECT_NEAR(b.y2, upright.y2, 0.01);
}

// Inter is a variable font: its weight axis widens the strokes.
TEST_F(TextLayout, VariationSettingsMoveAVariableFontsAxes) {
    const double regular = bounds_of(lay_out(line("WWWW", "Inter"), fonts)).x2;
    text_node heavy = line("WWWW", "Inter");
    heavy.style.font.variations = {"wght=900"};
    EXPECT_GT(bounds_of(lay_out(heavy, fonts)).x2, regular + 1);
}

}  // namespace
}  // namespace smith::text
