// Clip paths and viewports resolved into plain fills: what each way of
// clipping leaves of a drawing, by the box around what is drawn and the
// area painted, including the rules librsvg does not follow (a clip path
// clipped itself, or through its children).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "faithful/faithful_support.h"

namespace smith::testing {
namespace {

struct picture_extent {
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1, x2 = -x1, y2 = -x1;
    double area = 0;  // of paths of lines, each path's subpaths never overlapping
};

picture_extent extent_of(const drawing& picture) {
    picture_extent e;
    for (const drawn_path& p : picture.paths) {
        const auto& c = p.outline.coordinates;
        double twice = 0;
        for (std::size_t k = 0, at = 0; k < p.outline.commands.size();
             at += outline_arity(p.outline.commands[k]), ++k) {
            e.x1 = std::min(e.x1, c[at]);
            e.y1 = std::min(e.y1, c[at + 1]);
            e.x2 = std::max(e.x2, c[at]);
            e.y2 = std::max(e.y2, c[at + 1]);
            if (p.outline.commands[k] == outline_command::line_to)
                twice += c[at - 2] * c[at + 1] - c[at] * c[at - 1];
        }
        e.area += std::fabs(twice / 2);
    }
    return e;
}

struct ClipCase {
    const char* name;
    const char* content;
    picture_extent expected;  // area 0: not checked
};

class ClipExtent : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipExtent, LeavesWhatTheClipShows) {
    const ClipCase& c = GetParam();
    const auto d = convert(svg_document(c.content));
    const picture_extent e = extent_of(d.picture);
    EXPECT_NEAR(e.x1, c.expected.x1, 0.05);
    EXPECT_NEAR(e.y1, c.expected.y1, 0.05);
    EXPECT_NEAR(e.x2, c.expected.x2, 0.05);
    EXPECT_NEAR(e.y2, c.expected.y2, 0.05);
    if (c.expected.area > 0) {
        EXPECT_NEAR(e.area, c.expected.area, 0.5);
    }
    EXPECT_TRUE(d.report.empty());
}

constexpr const char* kSquare = "<rect width='100' height='100' ";

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipExtent,
    ::testing::Values(
        ClipCase{"Rectangle",
                 "<clipPath id='c'><rect x='10' y='20' width='30' height='40'/></clipPath>"
                 "<rect width='100' height='100' clip-path='url(#c)'/>",
                 {10, 20, 40, 60, 1200}},
        // The clip path's transform and its child's both apply.
        ClipCase{"Transforms",
                 "<clipPath id='c' transform='translate(10 0)'><rect width='10' height='10' "
                 "transform='scale(2)'/></clipPath><rect width='100' height='100' "
                 "clip-path='url(#c)'/>",
                 {10, 0, 30, 20, 400}},
        // Bounding-box units take the group's box: from x 20 to 80.
        ClipCase{"GroupBoundingBox",
                 "<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' "
                 "height='1'/></clipPath><g clip-path='url(#c)'><rect x='20' width='20' "
                 "height='10'/><rect x='60' y='30' width='20' height='10'/></g>",
                 {20, 0, 40, 10, 200}},
        // A clip path clipped itself shows what both cover.
        ClipCase{"ClipOfTheClipPath",
                 "<clipPath id='n'><rect x='50' width='50' height='100'/></clipPath>"
                 "<clipPath id='c' clip-path='url(#n)'><rect x='20' y='20' width='60' "
                 "height='60'/></clipPath><rect width='100' height='100' clip-path='url(#c)'/>",
                 {50, 20, 80, 80, 1800}},
        // A child's own clip path cuts only that child's area.
        ClipCase{"ClipOfAChild",
                 "<clipPath id='n'><rect y='50' width='100' height='50'/></clipPath>"
                 "<clipPath id='c'><rect x='20' y='20' width='60' height='60' clip-path='url(#n)'/>"
                 "<rect x='0' y='0' width='10' height='10'/></clipPath>"
                 "<rect width='100' height='100' clip-path='url(#c)'/>",
                 {0, 0, 80, 80, 1900}},
        // Each child keeps its own rule: the ring's hole is filled by the dot.
        ClipCase{
            "RulePerChild",
            "<clipPath id='c'><path clip-rule='evenodd' d='M0 0h40v40h-40z M10 10h20v20h-20z'/>"
            "<use href='#dot'/></clipPath><rect id='dot' x='10' y='10' width='10' "
            "height='20' fill='none'/><rect width='100' height='100' clip-path='url(#c)'/>",
            {0, 0, 40, 40, 1400}},
        // A use's x and y move what it shows, not its clip.
        ClipCase{
            "UseMovesContentNotClip",
            "<clipPath id='c'><rect width='50' height='50'/></clipPath><defs><rect id='r' "
            "width='40' height='40'/></defs><use href='#r' x='30' y='30' clip-path='url(#c)'/>",
            {30, 30, 50, 50, 400}},
        ClipCase{"MissingClipDoesNotClip",
                 "<rect width='100' height='100' clip-path='url(#none)'/>",
                 {0, 0, 100, 100, 10000}},
        ClipCase{"NotAClipPathDoesNotClip",
                 "<linearGradient id='g'/><rect width='100' height='100' clip-path='url(#g)'/>",
                 {0, 0, 100, 100, 10000}},
        ClipCase{"ClipOfItselfDoesNotClip",
                 "<clipPath id='c' clip-path='url(#c)'><rect width='10' height='10'/></clipPath>"
                 "<rect width='100' height='100' clip-path='url(#c)'/>",
                 {0, 0, 10, 10, 100}},
        // Lines are cut as the outlines they paint.
        ClipCase{"StrokeCutAsItsOutline",
                 "<clipPath id='c'><rect width='50' height='100'/></clipPath>"
                 "<path d='M20 50H80' stroke='black' stroke-width='10' clip-path='url(#c)'/>",
                 {20, 45, 50, 55, 300}},
        // A mask that lets all through where it paints is a clip, within its box
        // (by default the element's box and a tenth of it around).
        ClipCase{"OpaqueWhiteMaskIsAClip",
                 "<mask id='m'><rect x='-50' y='-50' width='80' height='80' fill='white'/></mask>"
                 "<rect x='10' y='10' width='50' height='50' mask='url(#m)'/>",
                 {10, 10, 30, 30, 400}},
        ClipCase{"OpaqueAlphaMaskIsAClip",
                 "<mask id='m' mask-type='alpha' maskContentUnits='objectBoundingBox'><rect "
                 "width='0.5' height='1' fill='red'/></mask>"
                 "<rect x='10' y='10' width='50' height='50' mask='url(#m)'/>",
                 {10, 10, 35, 60, 1250}},
        ClipCase{"MaskBoxInUserSpace",
                 "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='20' height='100'>"
                 "<rect width='100' height='100' fill='white'/></mask>"
                 "<rect x='10' y='10' width='50' height='50' mask='url(#m)'/>",
                 {10, 10, 20, 60, 500}},
        ClipCase{"NestedViewportClipsItsContent",
                 "<svg x='10' y='10' width='20' height='20'><rect width='100' height='100'/></svg>",
                 {10, 10, 30, 30, 400}},
        ClipCase{"VisibleOverflowDoesNotClip",
                 "<svg x='10' y='10' width='20' height='20' overflow='visible'><rect width='40' "
                 "height='40'/></svg>",
                 {10, 10, 50, 50, 1600}},
        ClipCase{"SymbolClipsToTheUseSize",
                 "<symbol id='s' viewBox='0 0 10 10'><rect x='-5' width='20' height='5'/></symbol>"
                 "<use href='#s' x='50' width='20' height='20'/>",
                 {50, 0, 70, 10, 200}},
        // The clip property's edges are offsets from the viewport's corner.
        ClipCase{"ClipPropertyCutsTheViewport",
                 "<svg x='10' y='10' width='50' height='50' clip='rect(5, 40, 30, auto)'>"
                 "<rect width='100' height='100'/></svg>",
                 {10, 15, 50, 40, 1000}},
        ClipCase{"ClipPropertyOldSpaceForm",
                 "<svg x='10' y='10' width='50' height='50' style='clip: rect(auto 20px auto 5)'>"
                 "<rect width='100' height='100'/></svg>",
                 {15, 10, 30, 60, 750}},
        ClipCase{"InvalidClipPropertyIsAuto",
                 "<svg x='10' y='10' width='50' height='50' clip='rect(10%, 40, 30, 0)'>"
                 "<rect width='100' height='100'/></svg>",
                 {10, 10, 60, 60, 2500}},
        ClipCase{"ClipPropertyNeedsHiddenOverflow",
                 "<svg x='10' y='10' width='20' height='20' overflow='visible' "
                 "clip='rect(0, 5, 5, 0)'><rect width='40' height='40'/></svg>",
                 {10, 10, 50, 50, 1600}},
        ClipCase{"ClipPropertyOnAMarker",
                 "<marker id='m' markerWidth='10' markerHeight='10' markerUnits='userSpaceOnUse' "
                 "clip='rect(0, 4, 10, 0)'><rect width='10' height='10'/></marker>"
                 "<path d='M20 20h1' fill='none' marker-start='url(#m)'/>",
                 {20, 20, 24, 30, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Clipping, EmptyOrHiddenClipPathsHideEverything) {
    for (const char* clip :
         {"<clipPath id='c'/>",
          "<clipPath id='c'><rect width='10' height='10' display='none'/></clipPath>",
          "<clipPath id='c'><g><rect width='10' height='10'/></g></clipPath>"}) {
        const auto d = convert(svg_document(std::string(clip) + kSquare + "clip-path='url(#c)'/>"));
        EXPECT_TRUE(d.picture.paths.empty()) << clip;
    }
}

// Any other mask scales the paint's alpha by its mean over the path: an
// opaque red luminance mask lets 54 of 255 through, and a white one over
// half the shape half.
// A mask of solid pieces apart lets each piece's value through where it
// paints: exactly, so nothing is said.
TEST(Masks, PiecesApartLetThroughTheirOwnValue) {
    const auto d = convert(svg_document(
        "<mask id='m'><rect width='20' height='100' fill='red'/>"
        "<rect x='20' width='80' height='100' fill='white' fill-opacity='0.5'/></mask>"
        "<rect width='40' height='40' mask='url(#m)'/>"));
    EXPECT_EQ(d.report.masks_approximated, 0u);
    ASSERT_EQ(d.picture.paths.size(), 2u);
    EXPECT_EQ(d.picture.paths[0].fill.colour.a, 54);  // red lets 54 of 255 through
    EXPECT_EQ(d.picture.paths[1].fill.colour.a, 128);
    EXPECT_NEAR(extent_of(d.picture).area, 1600, 0.5);
}

// Overlapping pieces would need their compositing: each masked path's alpha
// is scaled by the mask's mean over it instead, and that is said.
TEST(Masks, OverlappingPiecesScaleTheAlphaByTheirMean) {
    const auto d = convert(svg_document(
        "<mask id='m'><rect width='100' height='100' fill='red'/>"
        "<rect width='20' height='40' fill='white' fill-opacity='0.99'/></mask>"
        "<rect width='40' height='40' mask='url(#m)'/>"));
    EXPECT_EQ(d.report.masks_approximated, 1u);
    ASSERT_EQ(d.picture.paths.size(), 1u);
    EXPECT_EQ(d.picture.paths[0].fill.colour.a, 180);  // (54 × 1600 + 252 × 800) / 1600
}

// A mask painted with one gradient fades a solid fill along it, cut to
// where the gradient paints: the usual fade is exact, not approximated.
TEST(Masks, AGradientFadesASolidFill) {
    const auto d = convert(svg_document(
        "<linearGradient id='g'><stop offset='0' stop-color='white'/>"
        "<stop offset='1' stop-color='#808080'/></linearGradient>"
        "<mask id='m'><rect width='30' height='40' fill='url(#g)'/></mask>"
        "<rect width='40' height='40' fill='#00f' fill-opacity='0.5' mask='url(#m)'/>"));
    EXPECT_EQ(d.report.masks_approximated, 0u);
    ASSERT_EQ(d.picture.paths.size(), 1u);
    const drawn_paint& fill = d.picture.paths[0].fill;
    ASSERT_EQ(fill.kind, drawn_paint::gradient);
    ASSERT_EQ(fill.ramp.stops.size(), 2u);
    EXPECT_EQ(fill.ramp.stops[0].colour.b, 255);
    EXPECT_EQ(fill.ramp.stops[0].colour.a, 128);
    EXPECT_EQ(fill.ramp.stops[1].colour.a, 64);
    EXPECT_NEAR(extent_of(d.picture).x2, 30, 0.05);

    // A fill that is a gradient itself keeps the mean.
    const auto mean = convert(svg_document(
        "<linearGradient id='g'><stop offset='0' stop-color='white'/>"
        "<stop offset='1' stop-color='black'/></linearGradient>"
        "<mask id='m'><rect width='40' height='40' fill='url(#g)'/></mask>"
        "<rect width='40' height='40' fill='url(#g)' mask='url(#m)'/>"));
    EXPECT_EQ(mean.report.masks_approximated, 1u);
}

TEST(Masks, InvalidOrSelfReferringMasksDoNotMask) {
    for (const char* content :
         {"<rect width='40' height='40' mask='url(#none)'/>",
          "<clipPath id='c'/><rect width='40' height='40' mask='url(#c)'/>",
          "<mask id='m'><rect width='40' height='40' fill='white' mask='url(#m)'/></mask>"
          "<rect width='40' height='40' mask='url(#m)'/>"}) {
        const auto d = convert(svg_document(content));
        EXPECT_NEAR(extent_of(d.picture).area, 1600, 1e-6) << content;
        EXPECT_TRUE(d.report.empty()) << content;
    }
}

// Pattern tiles are cut to the tile and to the painted shape: 4 by 4 tiles
// of 5 by 5 whose content overflows, over a 20 by 20 square.
TEST(Patterns, TilesCutToTheTileAndTheShape) {
    const auto d = convert(
        svg_document("<pattern id='p' width='5' height='5' patternUnits='userSpaceOnUse'>"
                     "<rect x='-2' y='-2' width='5' height='5' fill='red'/></pattern>"
                     "<rect x='0' y='0' width='20' height='20' fill='url(#p)' clip-path='url(#c)'/>"
                     "<clipPath id='c'><rect width='12' height='100'/></clipPath>"));
    const picture_extent e = extent_of(d.picture);
    // Each tile keeps 3 by 3 of its content (x 0 to 3, 5 to 8, 10 to 13 and
    // 15 to 18), and the clip keeps x up to 12: 3 + 3 + 2 across, 4 rows.
    EXPECT_NEAR(e.area, 4 * 3 * (3 + 3 + 2), 0.5);
    EXPECT_NEAR(e.x2, 12, 0.05);
    EXPECT_TRUE(d.report.empty());
}

TEST(Patterns, PatternsThatPaintNothing) {
    for (const char* pattern :
         {"<pattern id='p' width='5' height='5'/>",  // no content
          "<pattern id='p' width='0' height='5'><rect width='9' height='9'/></pattern>",
          "<pattern id='p' width='5' height='5' patternUnits='userSpaceOnUse'>"
          "<rect width='9' height='9' fill='url(#p)'/></pattern>"}) {
        const auto d = convert(svg_document(
            std::string(pattern) + "<rect width='20' height='20' fill='url(#p)' stroke='none'/>"));
        EXPECT_TRUE(d.picture.paths.empty()) << pattern;
    }
}

TEST(Clipping, RootClipPath) {
    const auto d =
        convert(svg_document("<clipPath id='c'><rect width='10' height='10'/></clipPath><rect "
                             "width='100' height='100'/>",
                             "width='100' height='100' clip-path='url(#c)'"));
    EXPECT_NEAR(extent_of(d.picture).area, 100, 1e-6);
}

// The root's mask and opacity apply to everything it holds.
TEST(Clipping, RootMaskAndOpacity) {
    const auto masked = convert(svg_document(
        "<mask id='m'><rect width='10' height='10' fill='white'/></mask><rect width='100' "
        "height='100'/>",
        "width='100' height='100' mask='url(#m)'"));
    EXPECT_NEAR(extent_of(masked.picture).area, 100, 1e-6);
    EXPECT_TRUE(masked.report.empty());

    const auto faded = convert(svg_document("<rect width='100' height='100'/>",
                                            "width='100' height='100' opacity='0.5'"));
    ASSERT_EQ(faded.picture.paths.size(), 1u);
    EXPECT_EQ(faded.picture.paths[0].fill.colour.a, 128);
}

// Many shapes under one clip: the clip's region is worked out once, and
// each shape keeps its curves where the clip is a rectangle around it.
TEST(Clipping, ShapesInsideARectangularClipKeepTheirCurves) {
    const auto d =
        convert(svg_document("<clipPath id='c'><rect width='50' height='50'/></clipPath>"
                             "<circle cx='20' cy='20' r='10' clip-path='url(#c)'/>"));
    ASSERT_EQ(d.picture.paths.size(), 1u);
    const auto& commands = d.picture.paths[0].outline.commands;
    EXPECT_NE(std::find(commands.begin(), commands.end(), outline_command::cubic_to),
              commands.end());
}

}  // namespace
}  // namespace smith::testing
