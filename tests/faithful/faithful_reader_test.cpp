#include "faithful/faithful_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "faithful/faithful_support.h"

namespace smith::testing {
namespace {

using faithful::faithful_options;

const drawn_path& only_path(const faithful::faithful_drawing& d) {
    EXPECT_EQ(d.picture.paths.size(), 1u);
    return d.picture.paths.at(0);
}

TEST(FaithfulGeometry, ViewBoxAndTransformsReachTheCoordinates) {
    // 50 user units across 100 pixels: every coordinate doubles, after the
    // group's translation and the element's scale.
    const auto d = convert(
        svg_document("<g transform='translate(5 0)'><rect x='0' y='0' width='10' height='10' "
                     "transform='scale(2)'/></g>",
                     "width='100' height='100' viewBox='0 0 50 50'"));
    const drawn_path& p = only_path(d);
    EXPECT_EQ(p.outline.coordinates, (std::vector<double>{10, 0, 50, 0, 50, 40, 10, 40, 10, 0}));
    EXPECT_EQ(d.width, 100);
    EXPECT_EQ(d.height, 100);
}

TEST(FaithfulGeometry, SizesInAbsoluteUnitsAndFitting) {
    auto d = convert(svg_document("", "width='1in' height='72pt'"));
    EXPECT_DOUBLE_EQ(d.width, 96);
    EXPECT_DOUBLE_EQ(d.height, 96);
    faithful_options fit;
    fit.fit_width = 300;
    fit.fit_height = 100;
    d = convert(svg_document("<rect width='10' height='10'/>", "width='50' height='20'"), fit);
    EXPECT_DOUBLE_EQ(d.width, 250);
    EXPECT_DOUBLE_EQ(d.height, 100);
    EXPECT_EQ(only_path(d).outline.coordinates[2], 50);
}

// A root with neither a size nor a view box is fitted by its ink's box,
// lines included, moved to the origin: 110 by 60 into 220 by 220.
TEST(FaithfulGeometry, FittingARootOfNoSizeTakesTheInk) {
    faithful_options fit;
    fit.fit_width = 220;
    fit.fit_height = 220;
    const auto d = convert(svg_document("<rect x='50' y='20' width='100' height='50' fill='red' "
                                        "stroke='blue' stroke-width='10'/>",
                                        ""),
                           fit);
    EXPECT_DOUBLE_EQ(d.width, 220);
    EXPECT_DOUBLE_EQ(d.height, 120);
    const drawn_path& p = only_path(d);
    EXPECT_DOUBLE_EQ(p.outline.coordinates[0], 10);
    EXPECT_DOUBLE_EQ(p.outline.coordinates[1], 10);
    EXPECT_DOUBLE_EQ(p.line.width, 20);
}

TEST(FaithfulPaint, FillAndStrokeBothDrawnWithOpacitiesFolded) {
    const std::string out = statements_of(svg_document(
        "<g opacity='0.5'><rect width='10' height='10' fill='#ff0000' fill-opacity='0.5' "
        "stroke='blue' stroke-width='2' stroke-linejoin='round'/></g>"
        "<rect width='10' height='10' fill='lime'/>"));
    EXPECT_EQ(out,
              "g.lineStyle(2,0x0000ff, 0.501961,false,\"none\",\"none\",\"round\",4);\n"
              "g.beginFill(0xff0000, 0.250980);\n"
              "g.drawPath($.toIntVector([1,2,2,2,2,2]),$.toNumberVector([0,0,10,0,10,10,0,10,0,"
              "0,10,0]),\"nonZero\");\n"
              "g.endFill();\n"
              "g.lineStyle();\n"
              "g.beginFill(0x00ff00);\n"
              "g.drawPath($.toIntVector([1,2,2,2,2]),$.toNumberVector([0,0,10,0,10,10,0,10,0,0]),"
              "\"nonZero\");\n"
              "g.endFill();\n");
}

TEST(FaithfulPaint, CascadeOrder) {
    // Presentation attribute < sheet by specificity < style attribute < !important.
    const auto fill_of = [](std::string_view sheet, std::string_view attributes) {
        const auto d = convert(svg_document("<style>" + std::string(sheet) +
                                            "</style><g class='g'>"
                                            "<rect width='1' height='1' " +
                                            std::string(attributes) + "/></g>"));
        const agg::rgba8 c = only_path(d).fill.colour;
        return (c.r << 16) | (c.g << 8) | c.b;
    };
    EXPECT_EQ(fill_of("", "fill='red'"), 0xff0000);
    EXPECT_EQ(fill_of("rect{fill:blue}", "fill='red'"), 0x0000ff);
    EXPECT_EQ(fill_of(".a{fill:lime} rect{fill:blue}", "class='a'"), 0x00ff00);
    EXPECT_EQ(fill_of("#i{fill:lime} .a{fill:blue}", "class='a' id='i'"), 0x00ff00);
    EXPECT_EQ(fill_of(".g rect{fill:lime} rect{fill:blue}", ""), 0x00ff00);
    EXPECT_EQ(fill_of("g>rect{fill:lime}", ""), 0x00ff00);
    EXPECT_EQ(fill_of("svg>rect{fill:lime}", "fill='red'"), 0xff0000);
    EXPECT_EQ(fill_of("rect{fill:blue}", "style='fill:lime'"), 0x00ff00);
    EXPECT_EQ(fill_of("rect{fill:blue!important}", "style='fill:lime'"), 0x0000ff);
    EXPECT_EQ(fill_of("rect{fill:blue!important}", "style='fill:lime !important'"), 0x00ff00);
    EXPECT_EQ(fill_of(".g{fill:lime}", ""), 0x00ff00);               // inherited from the group
    EXPECT_EQ(fill_of("rect{fill:bogus}", "fill='red'"), 0xff0000);  // invalid: ignored
    EXPECT_EQ(fill_of("", "fill='currentColor' color='#123456'"), 0x123456);
}

TEST(FaithfulPaint, InvalidColourInvalidatesOnlyThatProperty) {
    const auto d =
        convert(svg_document("<rect width='1' height='1' fill='nocolour' "
                             "stroke='alsonone'/>"));
    const drawn_path& p = only_path(d);
    EXPECT_EQ(p.fill.kind, drawn_paint::solid);  // the initial black
    EXPECT_EQ(p.fill.colour.r, 0);
    EXPECT_EQ(p.line.paint.kind, drawn_paint::none);
}

TEST(FaithfulPaint, HiddenAndUndisplayedContent) {
    const auto d =
        convert(svg_document("<g display='none'><rect width='1' height='1'/></g>"
                             "<g visibility='hidden'><rect width='2' height='2'/>"
                             "<rect width='3' height='3' visibility='visible'/></g>"
                             "<rect width='4' height='4' style='display:none'/>"));
    EXPECT_EQ(only_path(d).outline.coordinates[2], 3);
}

TEST(FaithfulStroke, ClosedSubpathsJoinWhereTheyStart) {
    // The closing edge is drawn, and the first edge once more so the line
    // joins at the start instead of leaving two ends.
    const auto d = convert(svg_document("<path d='M0 0 H10 V10 Z' fill='none' stroke='red'/>"));
    EXPECT_EQ(only_path(d).outline.coordinates,
              (std::vector<double>{0, 0, 10, 0, 10, 10, 0, 0, 10, 0}));
}

struct CapDotCase {
    const char* element;
    std::size_t paths;  // in the drawing, the dots last
    std::size_t dots;
    std::vector<double> first_dot;  // square caps: the first dot's coordinates
};

class FaithfulCapDots : public ::testing::TestWithParam<CapDotCase> {};

// A subpath of no length draws its cap (round or square) in the line's
// paint; butt caps, a lone move and a dashed line draw none.
TEST_P(FaithfulCapDots, DrawnForSubpathsOfNoLength) {
    const CapDotCase& c = GetParam();
    const auto d = convert(svg_document(c.element));
    ASSERT_EQ(d.picture.paths.size(), c.paths) << c.element;
    for (std::size_t i = c.paths - c.dots; i < c.paths; ++i) {
        EXPECT_EQ(d.picture.paths[i].fill.kind, drawn_paint::solid);
        EXPECT_EQ(d.picture.paths[i].fill.colour.r, 255);
        EXPECT_EQ(d.picture.paths[i].line.paint.kind, drawn_paint::none);
    }
    if (!c.first_dot.empty()) {
        EXPECT_EQ(d.picture.paths[c.paths - c.dots].outline.coordinates, c.first_dot);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaithfulCapDots,
    ::testing::Values(
        CapDotCase{"<path d='M10 10 z M20 20 L20 20 M0 0 H5' stroke='red' stroke-width='4' "
                   "stroke-linecap='square'/>",
                   3, 2, std::vector<double>{8, 8, 12, 8, 12, 12, 8, 12, 8, 8}},
        CapDotCase{"<path d='M10 10 z M0 0 H5' stroke='red' stroke-linecap='round'/>", 2, 1, {}},
        // Outlined under a non-uniform scale: AGG's outline of it is empty.
        CapDotCase{"<line x1='3' y1='3' x2='3' y2='3' stroke='red' stroke-linecap='round' "
                   "transform='scale(2 1)'/>",
                   1,
                   1,
                   {}},
        CapDotCase{"<path d='M10 10 z M0 0 H5' stroke='red'/>", 1, 0, {}},
        CapDotCase{"<path d='M10 10 M0 0 H5' stroke='red' stroke-linecap='round'/>", 1, 0, {}},
        CapDotCase{"<path d='M10 10 z M0 0 H5' fill='none' stroke='red' stroke-linecap='round' "
                   "stroke-dasharray='1 1'/>",
                   1,
                   0,
                   {}}));

TEST(FaithfulStroke, WidthScalesUnderUniformTransforms) {
    const auto d = convert(svg_document(
        "<line x2='10' stroke='red' stroke-width='3' transform='rotate(30) scale(2)'/>"));
    EXPECT_DOUBLE_EQ(only_path(d).line.width, 6);
    EXPECT_EQ(only_path(d).fill.kind, drawn_paint::none);
}

TEST(FaithfulStroke, OutlinedWhereThePlayerCannotDrawTheLine) {
    for (const char* attributes : {"transform='scale(3 1)'", "stroke-dasharray='2 1'",
                                   "stroke-linejoin='miter-clip'", "stroke-width='300'"}) {
        const auto d =
            convert(svg_document("<rect width='10' height='10' fill='none' stroke='red' " +
                                 std::string(attributes) + "/>"));
        ASSERT_EQ(d.picture.paths.size(), 1u) << attributes;
        const drawn_path& p = d.picture.paths[0];
        EXPECT_EQ(p.line.paint.kind, drawn_paint::none) << attributes;
        EXPECT_EQ(p.fill.kind, drawn_paint::solid) << attributes;
        EXPECT_FALSE(p.even_odd) << attributes;
        EXPECT_GE(p.outline.commands.size(), 8u) << attributes;  // two rings of 4 at least
    }
}

TEST(FaithfulStroke, OutlineOfAScaledStrokeIsWhereSvgDrawsIt) {
    // A 2-unit line along x under scale(3 1): 6 pixels long, 2 pixels thick.
    const auto d =
        convert(svg_document("<line x1='0' y1='5' x2='2' y2='5' stroke='red' stroke-width='2' "
                             "transform='scale(3 1)'/>"));
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    const auto& v = only_path(d).outline.coordinates;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        x1 = std::min(x1, v[i]);
        x2 = std::max(x2, v[i]);
        y1 = std::min(y1, v[i + 1]);
        y2 = std::max(y2, v[i + 1]);
    }
    EXPECT_NEAR(x1, 0, 1e-9);
    EXPECT_NEAR(x2, 6, 1e-9);
    EXPECT_NEAR(y1, 4, 1e-9);
    EXPECT_NEAR(y2, 6, 1e-9);
}

TEST(FaithfulStructure, UseSymbolAndNestedViewports) {
    const auto d = convert(svg_document(
        "<defs><rect id='r' width='2' height='2' fill='blue'/>"
        "<symbol id='s' viewBox='0 0 1 1'><rect width='1' height='1'/></symbol></defs>"
        "<use href='#r' x='10' y='20'/>"
        "<use xlink:href='#s' x='50' width='10' height='10'/>"
        "<svg x='70' width='5' height='5' viewBox='0 0 1 1'><rect width='1' height='1'/></svg>"));
    ASSERT_EQ(d.picture.paths.size(), 3u);
    EXPECT_EQ(d.picture.paths[0].outline.coordinates[0], 10);
    EXPECT_EQ(d.picture.paths[0].outline.coordinates[1], 20);
    EXPECT_EQ(d.picture.paths[0].fill.colour.b, 255);
    EXPECT_EQ(d.picture.paths[1].outline.coordinates[2], 60);
    EXPECT_EQ(d.picture.paths[2].outline.coordinates[2], 75);
}

TEST(FaithfulStructure, UseInheritsFromItsOwnPlace) {
    const auto d = convert(svg_document(
        "<defs><rect id='r' width='2' height='2'/></defs><use href='#r' fill='lime'/>"));
    EXPECT_EQ(only_path(d).fill.colour.g, 255);
}

TEST(FaithfulStructure, SwitchDrawsTheFirstChildThatApplies) {
    const auto d = convert(svg_document(
        "<switch><rect width='1' height='1' requiredExtensions='http://example.org/x'/>"
        "<rect width='2' height='2' systemLanguage='fr'/>"
        "<rect width='3' height='3' systemLanguage='de, en-GB'/>"
        "<rect width='4' height='4'/></switch>"));
    EXPECT_EQ(only_path(d).outline.coordinates[2], 3);
}

TEST(FaithfulStructure, SelfReferencesAndExpansionStayBounded) {
    // A use inside what it shows, and a cycle of two, draw what they can once.
    auto d =
        convert(svg_document("<g id='a'><rect width='1' height='1'/><use href='#a'/></g>"
                             "<g id='b'><use href='#c'/></g><g id='c'><use href='#b'/></g>"));
    EXPECT_EQ(d.picture.paths.size(), 1u);
    // Ten levels of ten uses each would be 10^10 rectangles.
    std::string laughs = "<defs><rect id='l0' width='1' height='1'/>";
    for (int level = 1; level <= 10; ++level) {
        laughs += "<g id='l" + std::to_string(level) + "'>";
        for (int i = 0; i < 10; ++i) laughs += "<use href='#l" + std::to_string(level - 1) + "'/>";
        laughs += "</g>";
    }
    laughs += "</defs><use href='#l10'/>";
    d = convert(svg_document(laughs));
    EXPECT_GT(d.report.over_limit, 0u);
    std::size_t coordinates = 0;
    for (const drawn_path& p : d.picture.paths) coordinates += p.outline.coordinates.size();
    EXPECT_LE(coordinates, faithful::max_drawing_coordinates + 64);
}

TEST(FaithfulErrors, BrokenPathDataIsDrawnUpToTheError) {
    const auto d = convert(svg_document("<path d='M0 0 L10 0 L10 10 L 5 x 7 L0 10'/>"));
    EXPECT_EQ(only_path(d).outline.coordinates, (std::vector<double>{0, 0, 10, 0, 10, 10}));
}

TEST(FaithfulErrors, InvalidSizesDrawNothingAndTheFileConverts) {
    const auto d =
        convert(svg_document("<rect width='-1' height='5'/><circle r='-2'/><ellipse rx='0' ry='3'/>"
                             "<rect width='10' height='0'/><polygon points='1'/><path d='L 5 5'/>"
                             "<rect width='1' height='1' transform='rotate(1,2)'/>"));
    // Only the last rectangle: its malformed transform counts as none.
    EXPECT_EQ(only_path(d).outline.coordinates[2], 1);
}

// transform-origin moves the point a transform keeps in place: lengths,
// percentages of the viewport (100 by 100 here) and keywords in either order.
struct OriginCase {
    const char* attributes;
    double x1, y1;  // where the 10 by 10 square's first corner lands
};

class TransformOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(TransformOrigin, MovesTheFixedPoint) {
    const auto d = convert(
        svg_document(std::string("<rect width='10' height='10' ") + GetParam().attributes + "/>"));
    const auto& c = only_path(d).outline.coordinates;
    EXPECT_NEAR(c[0], GetParam().x1, 1e-9) << GetParam().attributes;
    EXPECT_NEAR(c[1], GetParam().y1, 1e-9) << GetParam().attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformOrigin,
    ::testing::Values(OriginCase{"transform='scale(2)'", 0, 0},
                      OriginCase{"transform='scale(2)' transform-origin='5 5'", -5, -5},
                      OriginCase{"transform='scale(2)' transform-origin='center'", -50, -50},
                      OriginCase{"transform='scale(2)' transform-origin='10px'", -10, -50},
                      OriginCase{"transform='scale(2)' style='transform-origin: bottom right'",
                                 -100, -100},
                      OriginCase{"transform='scale(2)' transform-origin='top 10%'", -10, 0},
                      // Two vertical keywords are invalid: the origin stays at 0 0.
                      OriginCase{"transform='scale(2)' transform-origin='top bottom'", 0, 0}));

// A negative radius counts as auto, which takes the other one: a circle.
TEST(FaithfulErrors, NegativeRadiiCountAsAuto) {
    const auto d = convert(svg_document("<ellipse cx='10' cy='10' rx='-1' ry='5'/>"));
    const auto& c = only_path(d).outline.coordinates;
    EXPECT_NEAR(*std::min_element(c.begin(), c.end()), 5, 1e-9);
}

TEST(FaithfulErrors, OnlyUnreadableDocumentsFail) {
    EXPECT_THROW(convert("<svg><g></svg>"), faithful::unreadable_document);
    EXPECT_THROW(convert("<html/>"), faithful::unreadable_document);
    EXPECT_THROW(convert(""), faithful::unreadable_document);
    EXPECT_NO_THROW(convert("<svg/>"));
}

TEST(FaithfulReport, CountsWhatThePlayerCannotShow) {
    const auto d = convert(
        svg_document("<defs><pattern id='p' width='2' height='2'/><filter id='f'/>"
                     "<clipPath id='c'><rect width='1' height='1'/></clipPath></defs>"
                     "<foreignObject/><foreignObject/><image href='x.png' width='1' height='1'/>"
                     "<rect width='1' height='1' fill='url(#p)'/>"
                     "<g filter='url(#f)'><rect width='1' height='1' clip-path='url(#c)'/></g>"
                     "<path d='M0 0 L1 1' style='marker-end:url(#m)'/>"));
    smith::faithful::faithful_report expected;
    expected.foreign_object = 2;
    expected.image = expected.filter = 1;
    EXPECT_EQ(d.report, expected);
    EXPECT_TRUE(convert(svg_document("<rect width='1' height='1'/>")).report.empty());
}

TEST(FaithfulGradient, LinearInBoundingBoxUnits) {
    // The box's x axis runs from (10, 0) to (30, 0): the ramp's ends.
    const auto d = convert(
        svg_document("<linearGradient id='g'><stop offset='0' stop-color='red'/>"
                     "<stop offset='100%' stop-color='blue' stop-opacity='0.5'/></linearGradient>"
                     "<rect x='10' width='20' height='40' fill='url(#g)'/>"));
    const drawn_paint& fill = only_path(d).fill;
    ASSERT_EQ(fill.kind, drawn_paint::gradient);
    double x = -819.2, y = 0;
    fill.ramp.matrix.transform(&x, &y);
    EXPECT_NEAR(x, 10, 1e-9);
    x = 819.2, y = 0;
    fill.ramp.matrix.transform(&x, &y);
    EXPECT_NEAR(x, 30, 1e-9);
    ASSERT_EQ(fill.ramp.stops.size(), 2u);
    EXPECT_EQ(fill.ramp.stops[1].colour.a, 128);
}

TEST(FaithfulGradient, HrefInheritsStopsAndAttributes) {
    const auto d = convert(
        svg_document("<linearGradient id='base' gradientUnits='userSpaceOnUse' x1='0' x2='100'>"
                     "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
                     "</linearGradient>"
                     "<linearGradient id='g' xlink:href='#base' x1='50'/>"
                     "<rect width='10' height='10' fill='url(#g)'/>"));
    const drawn_paint& fill = only_path(d).fill;
    ASSERT_EQ(fill.kind, drawn_paint::gradient);
    EXPECT_EQ(fill.ramp.stops.size(), 2u);
    double x = -819.2, y = 0;
    fill.ramp.matrix.transform(&x, &y);
    EXPECT_NEAR(x, 50, 1e-9);
}

TEST(FaithfulGradient, FocalPointTurnsTheBox) {
    const auto d = convert(svg_document(
        "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='50' cy='50' r='40' fx='50' "
        "fy='70'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
        "</radialGradient><rect width='100' height='100' fill='url(#g)'/>"));
    const drawn_gradient& g = only_path(d).fill.ramp;
    EXPECT_TRUE(g.radial);
    EXPECT_DOUBLE_EQ(g.focal_ratio, 0.5);
    // The box's x axis points from the centre down, towards the focal point.
    double x = 819.2 * 0.5, y = 0;
    g.matrix.transform(&x, &y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 70, 1e-9);
}

TEST(FaithfulGradient, DegenerateGradientsFallBack) {
    const auto d = convert(
        svg_document("<linearGradient id='none'/>"
                     "<linearGradient id='one'><stop stop-color='lime'/></linearGradient>"
                     "<linearGradient id='flat' x2='0'><stop stop-color='red'/><stop offset='1' "
                     "stop-color='blue'/></linearGradient>"
                     "<rect width='1' height='1' fill='url(#none)'/>"
                     "<rect width='1' height='1' fill='url(#one)'/>"
                     "<rect width='1' height='1' fill='url(#flat)'/>"
                     "<rect width='1' height='1' fill='url(#missing) #00f'/>"
                     "<line x2='5' stroke='url(#flat)'/>"));
    ASSERT_EQ(d.picture.paths.size(), 3u);
    EXPECT_EQ(d.picture.paths[0].fill.colour.g, 255);  // one stop: its colour
    EXPECT_EQ(d.picture.paths[1].fill.colour.b, 255);  // no length: the last stop
    EXPECT_EQ(d.picture.paths[2].fill.colour.b, 255);  // the fallback
}

// em and ex count from the element's font size, not the initial 16 pixels.
TEST(FaithfulUnits, EmCountsFromTheFontSize) {
    const auto d = convert(svg_document("<g font-size='10'><rect width='2em' height='3ex'/></g>"));
    const std::vector<double>& c = only_path(d).outline.coordinates;
    EXPECT_EQ(c[2], 20);  // the first corner across
    EXPECT_EQ(c[5], 15);
}

// Text becomes outlines painted like a path: each element's glyphs with its
// own fill, stroke and opacity; a hidden span is laid out but not painted.
TEST(FaithfulText, GlyphsArePaintedWithTheirElementsStyle) {
    const auto d = convert(
        svg_document("<text x='10' y='50' font-family='DejaVu Sans' font-size='20' fill='red' "
                     "stroke='blue' opacity='0.5'>ab<tspan fill='lime'>cd</tspan>"
                     "<tspan visibility='hidden'>ef</tspan></text>"));
    ASSERT_EQ(d.picture.paths.size(), 2u);
    const drawn_path& own = d.picture.paths[0];
    EXPECT_EQ(own.fill.colour.r, 255);
    EXPECT_EQ(own.fill.colour.a, 128);
    EXPECT_EQ(own.line.paint.colour.b, 255);
    EXPECT_EQ(d.picture.paths[1].fill.colour.g, 255);
    EXPECT_TRUE(d.report.empty());
    EXPECT_TRUE(d.report.substitutions.empty());
}

TEST(FaithfulText, AMissingFamilyIsSaidButNotLeftOut) {
    const auto d = convert(svg_document("<text y='50' font-family='SimHei'>\xe4\xb8\xad</text>"));
    ASSERT_EQ(d.picture.paths.size(), 1u);
    ASSERT_EQ(d.report.substitutions.size(), 1u);
    EXPECT_EQ(d.report.substitutions[0].requested, "SimHei");
    EXPECT_TRUE(d.report.empty());
}

// tref takes the text of the element it names; display:none spans are gone.
TEST(FaithfulText, TrefAndHiddenSpans) {
    const auto shown = convert(
        svg_document("<defs><text id='t'>Hi</text></defs><text y='20'><tref xlink:href='#t'/>"
                     "<tspan display='none'>gone</tspan></text>"));
    const auto same = convert(svg_document("<text y='20'>Hi</text>"));
    ASSERT_EQ(shown.picture.paths.size(), 1u);
    ASSERT_EQ(same.picture.paths.size(), 1u);
    EXPECT_EQ(shown.picture.paths[0].outline.coordinates,
              same.picture.paths[0].outline.coordinates);
}

// A textPath follows the path its href names, with that path's transform, or
// its own path attribute.
TEST(FaithfulText, TextPathFollowsTheNamedPath) {
    const auto named = convert(svg_document(
        "<defs><path id='p' d='M0 0 H200' transform='translate(10,50)'/></defs>"
        "<text font-family='DejaVu Sans'><textPath xlink:href='#p'>on</textPath></text>"));
    const auto own = convert(svg_document(
        "<text font-family='DejaVu Sans'><textPath path='M10 50 H210'>on</textPath></text>"));
    const auto plain =
        convert(svg_document("<text x='10' y='50' font-family='DejaVu Sans'>on</text>"));
    ASSERT_EQ(named.picture.paths.size(), 1u);
    ASSERT_EQ(own.picture.paths.size(), 1u);
    ASSERT_EQ(plain.picture.paths.size(), 1u);
    const auto& expected = plain.picture.paths[0].outline.coordinates;
    const auto& got = named.picture.paths[0].outline.coordinates;
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6);
    EXPECT_EQ(own.picture.paths[0].outline.coordinates.size(), expected.size());
}

}  // namespace
}  // namespace smith::testing
