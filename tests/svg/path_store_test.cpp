/*
 * Drives a path_store by direct calls, without any SVG text, and compares what it then holds with
 * literal values. Drawing calls append to one list of command entries, while begin_path and
 * end_path yield an attribute record whose index points at the path's first entry in that list;
 * the tests check both and how they line up. Attribute setters act on the current attributes and
 * need a push_attr or begin_path before them, whereas drawing calls work without either.
 */
#include "svg/path_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "store_dump.h"
#include "svg/exception.h"

using agg::rgba8;
using smith::svg::path_store;
using svg_test::entries;
using svg_test::entry;

namespace {

constexpr unsigned stop = 0, move = 1, line = 2, c3 = 3, c4 = 4, close_poly = 0x4F;

// Catches the svg exception only; another type leaves the helper and fails the calling test. The
// text is returned as a std::string because the exception object ends with the handler.
std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const smith::svg::exception& e) {
        return e.msg();
    }
    return "(no exception)";
}

}  // namespace

TEST(PathRenderer, DefaultRecordHasTheDocumentedValues) {
    path_store store;
    store.begin_path();
    store.end_path();
    ASSERT_EQ(store.attribute_count(), 1u);
    const auto& a = store.attribute(0);
    EXPECT_EQ(a.index, 0u);
    EXPECT_EQ(a.fill_color, rgba8(0, 0, 0, 255));
    EXPECT_EQ(a.stroke_color, rgba8(0, 0, 0, 255));
    EXPECT_EQ(a.opacity, 1.0);
    EXPECT_TRUE(a.fill_flag);
    EXPECT_FALSE(a.stroke_flag);
    EXPECT_TRUE(a.even_odd_flag);
    EXPECT_EQ(a.line_join, smith::line_join::miter);
    EXPECT_EQ(a.line_cap, smith::line_cap::butt);
    EXPECT_EQ(a.miter_limit, 4.0);
    EXPECT_EQ(a.stroke_width, 1.0);
    EXPECT_TRUE(a.transform.is_identity());
    EXPECT_STREQ(a.fill_gradient_id, "");
    EXPECT_STREQ(a.stroke_gradient_id, "");
}

TEST(PathRenderer, StackErrorsCarryTheirMessages) {
    path_store store;
    EXPECT_EQ(message_of([&] { store.pop_attr(); }), "pop_attr : Attribute stack is empty");
    EXPECT_EQ(message_of([&] { store.cur_attr(); }), "cur_attr : Attribute stack is empty");
    EXPECT_EQ(message_of([&] { store.fill_none(); }), "cur_attr : Attribute stack is empty");
    EXPECT_EQ(message_of([&] { store.end_path(); }), "end_path : The path was not begun");
}

TEST(PathRenderer, GroupsPassAttributesToTheirContentOnly) {
    path_store store;
    store.push_attr();
    store.fill(rgba8(255, 0, 0, 255));
    store.multiply_opacity(0.5);
    store.begin_path();
    // Opacities multiply down the nesting: the path starts from the group's 0.5 and ends at 0.5 *
    // 0.5 = 0.25, which a double holds exactly, so EXPECT_EQ is enough.
    store.multiply_opacity(0.5);
    store.stroke(rgba8(0, 0, 255, 255));
    store.end_path();
    store.pop_attr();
    store.begin_path();
    store.end_path();
    ASSERT_EQ(store.attribute_count(), 2u);
    EXPECT_EQ(store.attribute(0).fill_color, rgba8(255, 0, 0, 255));
    EXPECT_EQ(store.attribute(0).opacity, 0.25);
    EXPECT_TRUE(store.attribute(0).stroke_flag);
    EXPECT_EQ(store.attribute(1).fill_color, rgba8(0, 0, 0, 255));
    EXPECT_EQ(store.attribute(1).opacity, 1.0);
    EXPECT_FALSE(store.attribute(1).stroke_flag);
}

TEST(PathRenderer, PathsAreSeparatedByExactlyOneStop) {
    path_store store;
    for (int i = 0; i < 2; ++i) {
        store.begin_path();
        store.move_to(i, 0);
        store.line_to(i, 1);
        store.close_subpath();
        store.end_path();
    }
    // The stop lies between the two paths and none follows the last one. A closing entry holds no
    // point; its coordinates are 0, 0 even in the second path.
    EXPECT_EQ(entries(store), (std::vector<entry>{{move, 0, 0},
                                                  {line, 0, 1},
                                                  {close_poly, 0, 0},
                                                  {stop, 0, 0},
                                                  {move, 1, 0},
                                                  {line, 1, 1},
                                                  {close_poly, 0, 0}}));
    EXPECT_EQ(store.attribute(0).index, 0u);
    EXPECT_EQ(store.attribute(1).index, 4u);
}

// An element without vertices gets its own stop entry, so that the next path
// does not start at its index and the writer finds nothing to draw for it.
TEST(PathRenderer, EmptyElementDoesNotShareItsIndexWithTheNextPath) {
    path_store store;
    store.begin_path();
    store.move_to(0, 0);
    store.line_to(1, 1);
    store.end_path();
    store.begin_path();  // e.g. a circle of radius 0
    store.end_path();
    store.begin_path();
    store.move_to(5, 5);
    store.line_to(6, 6);
    store.end_path();
    const auto e = entries(store);
    ASSERT_EQ(store.attribute_count(), 3u);
    // Entry 2 is the stop that separates the first path from the next, and entry 3 is the empty
    // element's own. That one also separates it from the third path, which makes 6 entries in all.
    EXPECT_EQ(store.attribute(1).index, 3u);
    EXPECT_EQ(e[3].cmd, stop);
    EXPECT_EQ(store.attribute(2).index, 4u);
    EXPECT_EQ(e[4], (entry{move, 5, 5}));
    EXPECT_EQ(e.size(), 6u);
}

TEST(PathRenderer, EmptyFirstElementStartsWithItsOwnStop) {
    path_store store;
    store.begin_path();
    store.end_path();
    store.begin_path();
    store.move_to(1, 2);
    store.end_path();
    EXPECT_EQ(store.attribute(0).index, 0u);
    EXPECT_EQ(store.attribute(1).index, 1u);
    EXPECT_EQ(entries(store), (std::vector<entry>{{stop, 0, 0}, {move, 1, 2}}));
}

TEST(PathRenderer, GradientSettersSwitchTheOtherPaintOff) {
    path_store store;
    store.begin_path();
    store.fill_gradient("g");
    // Order matters: this call comes after the gradient setter, so the stroke ends up on. A solid
    // colour leaves the other paint alone, which is why fill_flag stays true.
    store.stroke(rgba8(1, 2, 3, 255));
    store.end_path();
    store.begin_path();
    store.fill(rgba8(1, 2, 3, 255));
    store.stroke_gradient("s");
    store.end_path();
    EXPECT_TRUE(store.attribute(0).fill_flag);
    EXPECT_TRUE(store.attribute(0).stroke_flag);
    EXPECT_STREQ(store.attribute(0).fill_gradient_id, "g");
    EXPECT_FALSE(store.attribute(1).fill_flag);
    EXPECT_TRUE(store.attribute(1).stroke_flag);
    EXPECT_STREQ(store.attribute(1).stroke_gradient_id, "s");
}

TEST(PathRenderer, SolidColourKeepsAGroupsGradientId) {
    path_store store;
    store.push_attr();
    store.fill_gradient("g");
    store.begin_path();
    // The path inherits the id from the group, and setting a colour does not clear it, so the
    // finished record carries both.
    store.fill(rgba8(255, 0, 0, 255));
    store.end_path();
    EXPECT_EQ(store.attribute(0).fill_color, rgba8(255, 0, 0, 255));
    EXPECT_STREQ(store.attribute(0).fill_gradient_id, "g");
}

TEST(PathRenderer, GradientIdKeepsAtMost63Characters) {
    path_store store;
    store.push_attr();
    // Longer than the limit, so the id is cut without an error. Two ids that agree in their first
    // 63 characters therefore become equal in a record.
    const std::string id(100, 'x');
    store.fill_gradient(id.c_str());
    EXPECT_EQ(std::string(store.cur_attr().fill_gradient_id), id.substr(0, 63));
}

namespace {

struct OpacityCase {
    double opacity;
    unsigned byte;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// OpacityCase; without it a failing case would be printed as raw bytes.
void PrintTo(const OpacityCase& c, std::ostream* os) {
    *os << "opacity " << c.opacity;
}

class OpacityBytes : public testing::TestWithParam<OpacityCase> {};

}  // namespace

// Each setter writes the opacity into the alpha byte of its own colour: 0.5 * 255 = 127.5 becomes
// 128, and values outside 0 to 1 end at the nearer limit.
TEST_P(OpacityBytes, AreClampedAndRounded) {
    path_store store;
    store.push_attr();
    store.set_fill_opacity(GetParam().opacity);
    store.set_stroke_opacity(GetParam().opacity);
    EXPECT_EQ(store.cur_attr().fill_color.a, GetParam().byte);
    EXPECT_EQ(store.cur_attr().stroke_color.a, GetParam().byte);
}

// NaN has its own case because it compares false with both limits, so a plain range check would
// let it through; it has to give 0.
INSTANTIATE_TEST_SUITE_P(Opacities, OpacityBytes,
                         testing::Values(OpacityCase{0.5, 128},  // rounded half up
                                         OpacityCase{-1, 0}, OpacityCase{2, 255}, OpacityCase{0, 0},
                                         OpacityCase{1, 255}, OpacityCase{NAN, 0},
                                         OpacityCase{INFINITY, 255}));

TEST(PathRenderer, RelativeOperationsAddTheLastVertex) {
    path_store store;
    store.move_to(1, 2, true);  // nothing before it: taken as it is
    store.line_to(10, 10, true);
    // Both points are offsets from the last vertex before the call, (11, 12), not from each other:
    // the control point becomes (12, 12) and the end (13, 12).
    store.curve3(1, 0, 2, 0, true);
    store.curve4(1, 1, 2, 2, 3, 3, true);
    store.hline_to(5, true);
    store.vline_to(-5, true);
    EXPECT_EQ(entries(store), (std::vector<entry>{{move, 1, 2},
                                                  {line, 11, 12},
                                                  {c3, 12, 12},
                                                  {c3, 13, 12},
                                                  {c4, 14, 13},
                                                  {c4, 15, 14},
                                                  {c4, 16, 15},
                                                  {line, 21, 15},
                                                  {line, 21, 10}}));
}

TEST(PathRenderer, HorizontalLineNeedsAPreviousEntry) {
    path_store store;
    store.begin_path();
    // An empty store has no y to keep, nor an x for the next call, so both add nothing and the
    // move becomes entry 0.
    store.hline_to(5);
    store.vline_to(5);
    store.move_to(1, 7);
    store.end_path();
    store.begin_path();
    store.hline_to(3);  // reads y from the stop entry
    store.end_path();
    EXPECT_EQ(entries(store), (std::vector<entry>{{move, 1, 7}, {stop, 0, 0}, {line, 3, 0}}));
}

// A smooth curve leaves out its first control point, which is computed as 2 * last vertex -
// previous control point. The curve3 to (4, 0) starts at (2, 0) after control point (2, 1), which
// gives (2 * 2 - 2, 2 * 0 - 1) = (2, -1).
TEST(PathRenderer, SmoothCurvesReflectThePreviousControlPoint) {
    path_store store;
    store.move_to(0, 0);
    store.curve4(0, 1, 2, 1, 2, 0);
    store.curve3(4, 0);  // reflects the cubic's second control point
    store.line_to(5, 0);
    // The entry before the last decides: here the quadratic's end point, so
    // the line's end point (5, 0) reflects it although a line ends there.
    store.curve4(6, 1, 7, 0);
    store.line_to(8, 0);
    store.line_to(9, 0);
    store.curve3(10, 1);  // two lines before: the control point is the last vertex
    EXPECT_EQ(entries(store), (std::vector<entry>{{move, 0, 0},
                                                  {c4, 0, 1},
                                                  {c4, 2, 1},
                                                  {c4, 2, 0},
                                                  {c3, 2, -1},
                                                  {c3, 4, 0},
                                                  {line, 5, 0},
                                                  {c4, 6, 0},
                                                  {c4, 6, 1},
                                                  {c4, 7, 0},
                                                  {line, 8, 0},
                                                  {line, 9, 0},
                                                  {c3, 9, 0},
                                                  {c3, 10, 1}}));
}

TEST(PathRenderer, SmoothCurvesAndCloseNeedAVertex) {
    path_store store;
    store.curve3(1, 1);
    store.curve4(1, 1, 2, 2);
    store.close_subpath();
    EXPECT_EQ(store.vertex_count(), 0u);
    store.move_to(0, 0);
    // The first close adds an entry. After it the last entry is no vertex any more, so the second
    // close and the smooth curve add nothing.
    store.close_subpath();
    store.close_subpath();
    store.curve3(1, 1);
    EXPECT_EQ(entries(store), (std::vector<entry>{{move, 0, 0}, {close_poly, 0, 0}}));
}

TEST(PathRenderer, ArcFollowsAggsRules) {
    path_store store;
    store.arc_to(5, 5, 0, false, true, 3, 4);  // no vertex before: a move_to
    store.arc_to(0, 5, 0, false, true, 6, 4);  // zero radius: a line_to
    store.arc_to(5, 5, 0, false, true, 6, 4);  // same point: nothing
    // The end point is 2 away from (6, 4), twice the radius, so the centre is (7, 4). Two segments
    // of three entries each follow the move and the line, which makes 8.
    store.arc_to(1, 1, 0, false, true, 8, 4);  // half circle: two cubic segments
    const auto e = entries(store);
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0], (entry{move, 3, 4}));
    EXPECT_EQ(e[1], (entry{line, 6, 4}));
    for (int i = 2; i < 8; ++i) EXPECT_EQ(e[i].cmd, c4);
    // Entry 4 ends the first segment, halfway round the arc. The absolute value below leaves open
    // on which side of the centre the arc passes.
    EXPECT_NEAR(e[4].x, 7, 1e-12);
    EXPECT_NEAR(std::fabs(e[4].y - 4), 1, 1e-12);
    EXPECT_NEAR(e[7].x, 8, 1e-12);
    EXPECT_NEAR(e[7].y, 4, 1e-12);
}

// Chiefly checks that both calls return. The square of 1e300 overflows a double to infinity, and
// NaN makes ordered comparisons false; the count only shows that something was added after the
// move_to.
TEST(PathRenderer, ArcWithHugeOrMissingRadiusFinishes) {
    path_store store;
    store.move_to(0, 0);
    store.arc_to(1e300, 1e300, 0, true, true, 1, 1);
    store.arc_to(NAN, NAN, NAN, true, true, 2, 2);
    EXPECT_GT(store.vertex_count(), 1u);
}

TEST(PathRenderer, ArrangeOrientationsMakesPolygonsCounterClockwise) {
    path_store store;
    store.move_to(0, 0);
    store.line_to(0, 10);
    store.line_to(10, 10);
    store.line_to(10, 0);
    store.close_subpath();
    store.arrange_orientations();
    const auto e = entries(store);
    ASSERT_EQ(e.size(), 5u);
    // The input runs the other way round, with a signed area of -100. Reversed, the points are
    // (10, 0), (10, 10), (0, 10), (0, 0), while the move command stays in the first slot.
    EXPECT_EQ(e[0], (entry{move, 10, 0}));
    EXPECT_EQ(e[3], (entry{line, 0, 0}));
    // The direction is recorded in the closing entry as an extra bit: 0x4F | 0x10 = 0x5F.
    EXPECT_EQ(e[4].cmd, close_poly | 0x10u);
}

TEST(PathRenderer, NestedGradientLeavesTheOuterOneUnfinished) {
    path_store store;
    store.StartGradient(false);
    store.current_gradient()->id = "outer";
    testing::internal::CaptureStderr();
    store.StartGradient(true);
    store.current_gradient()->id = "inner";
    store.EndGradient();
    // The outer gradient is not resumed when the inner one ends, so this second call finds nothing
    // current and is the one reported.
    store.EndGradient();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "path_renderer::StartGradient() - ERROR: previous gradient (outer) not finished!\n"
              "path_renderer::EndGradient() - ERROR: no gradient started!\n");
    ASSERT_EQ(store.gradients().size(), 2u);
    EXPECT_EQ(store.find_gradient("outer")->type, 0);
    EXPECT_EQ(store.find_gradient("inner")->type, 1);
    EXPECT_EQ(store.current_gradient(), nullptr);
}

TEST(PathRenderer, FindGradientTakesTheFirstExactMatch) {
    path_store store;
    for (const char* id : {"a", "b", "a"}) {
        store.StartGradient(false);
        store.current_gradient()->id = id;
        store.EndGradient();
    }
    // Compares addresses, because the first and third gradient have the same id and comparing ids
    // could not tell them apart.
    EXPECT_EQ(store.find_gradient("a"), store.gradients()[0].get());
    EXPECT_EQ(store.find_gradient("b"), store.gradients()[1].get());
    EXPECT_EQ(store.find_gradient("A"), nullptr);
    EXPECT_EQ(store.find_gradient(""), nullptr);
}

TEST(Exception, FormatsPrintfStyleAndTruncatesLongText) {
    EXPECT_STREQ(smith::svg::exception("parse_rect: Invalid width: %f", 1.5).msg(),
                 "parse_rect: Invalid width: 1.500000");
    const std::string long_text(10000, 'x');
    const smith::svg::exception e("Couldn't open file %s", long_text.c_str());
    // The full text would have 19 + 10000 characters; it is cut to 4095 without failing.
    EXPECT_EQ(std::string(e.msg()).size(), 4095u);
    const smith::svg::exception copy = e;
    EXPECT_STREQ(copy.msg(), e.msg());
}
