// BAS path data: every point within the tolerance once read back, each
// command spelled the shortest way, and the subpaths the writer works on.
#include "bas/path_data.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

namespace smith::bas {
namespace {

// A point of path data read back, in drawing pixels, with the kind of the
// segment it belongs to.
struct read_point {
    double x, y;
};

// Reads SVG path data the way a browser does (every command, implicit
// repeats, numbers run together) into the points of each segment, moves
// included, as absolute coordinates scaled by step.
std::vector<read_point> read_back(std::string_view d, double step) {
    std::vector<read_point> out;
    std::size_t at = 0;
    const auto number = [&]() {
        while (at < d.size() && (d[at] == ' ' || d[at] == ',')) ++at;
        const char* begin = d.data() + at;
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        EXPECT_NE(end, begin) << "a number at " << at << " of " << d;
        at += static_cast<std::size_t>(end - begin);
        return v;
    };
    double cx = 0, cy = 0, sx = 0, sy = 0, px = 0, py = 0;  // current, start, last control
    char command = 0, last = 0;
    while (true) {
        while (at < d.size() && d[at] == ' ') ++at;
        if (at >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[at]))) command = d[at++];
        const bool rel = std::islower(static_cast<unsigned char>(command));
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        const double ox = rel ? cx : 0, oy = rel ? cy : 0;
        if (c == 'Z') {
            cx = sx;
            cy = sy;
            last = 'Z';
            continue;
        }
        std::vector<double> p;
        if (c == 'H') {
            p = {number() + ox, cy};
        } else if (c == 'V') {
            p = {cx, number() + oy};
        } else {
            const int pairs = c == 'C' ? 3 : (c == 'Q' || c == 'S') ? 2 : 1;
            for (int i = 0; i < pairs; ++i) p.insert(p.end(), {number() + ox, number() + oy});
        }
        if (c == 'T')
            p.insert(p.begin(), {last == 'Q' ? 2 * cx - px : cx, last == 'Q' ? 2 * cy - py : cy});
        if (c == 'S')
            p.insert(p.begin(), {last == 'C' ? 2 * cx - px : cx, last == 'C' ? 2 * cy - py : cy});
        for (std::size_t i = 0; i < p.size(); i += 2) out.push_back({p[i] * step, p[i + 1] * step});
        px = p.size() >= 4 ? p[p.size() - 4] : 0;
        py = p.size() >= 4 ? p[p.size() - 3] : 0;
        cx = p[p.size() - 2];
        cy = p[p.size() - 1];
        if (c == 'M') {
            sx = cx;
            sy = cy;
            command = rel ? 'l' : 'L';
        }
        last = c == 'T' ? 'Q' : c == 'S' ? 'C' : c;
    }
    return out;
}

subpath open_subpath(double x, double y) {
    subpath s;
    s.start_x = x;
    s.start_y = y;
    return s;
}

void add(subpath& s, outline_command c, std::initializer_list<double> xy) {
    s.commands.push_back(c);
    s.coordinates.insert(s.coordinates.end(), xy);
}

// Random subpaths of lines, quadratics and cubics read back: as many points
// as were written, each within the tolerance of its original.
class PathDataTolerance : public ::testing::TestWithParam<double> {};

TEST_P(PathDataTolerance, EveryPointReadsBackWithinIt) {
    const double tolerance = GetParam();
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> coordinate(-400, 400);
    std::uniform_int_distribution<int> kind(2, 4);
    std::vector<subpath> subpaths;
    std::vector<read_point> written;
    for (int s = 0; s < 5; ++s) {
        subpath path = open_subpath(coordinate(random), coordinate(random));
        written.push_back({path.start_x, path.start_y});
        for (int i = 0; i < 40; ++i) {
            const auto c = static_cast<outline_command>(kind(random));
            path.commands.push_back(c);
            for (std::size_t k = 0; k < outline_arity(c); k += 2) {
                const double x = coordinate(random), y = coordinate(random);
                path.coordinates.insert(path.coordinates.end(), {x, y});
                written.push_back({x, y});
            }
        }
        subpaths.push_back(path);
    }
    const double step = grid_step(tolerance);
    const std::string d = path_data(subpaths, step, false);
    const std::vector<read_point> back = read_back(d, step);
    ASSERT_EQ(back.size(), written.size()) << d;
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_LE(std::hypot(back[i].x - written[i].x, back[i].y - written[i].y), tolerance)
            << "point " << i;
}

INSTANTIATE_TEST_SUITE_P(Tolerances, PathDataTolerance,
                         ::testing::Values(1.0, 0.5, 0.1, 0.03, 0.001));

struct grid_case {
    double tolerance;
    double step;
};

class GridStep : public ::testing::TestWithParam<grid_case> {};

TEST_P(GridStep, IsTheLargestPowerOfTenWithinTheTolerance) {
    EXPECT_DOUBLE_EQ(grid_step(GetParam().tolerance), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Tolerances, GridStep,
                         ::testing::Values(grid_case{0.1, 0.1}, grid_case{1, 1},
                                           grid_case{0.5, 0.1}, grid_case{0.07, 0.01},
                                           grid_case{10, 10}, grid_case{0, 1},
                                           grid_case{1e-30, 1e-6}));

struct spelling_case {
    const char* what;
    std::vector<subpath> subpaths;
    bool fill_only;
    const char* expected;
};

void PrintTo(const spelling_case& c, std::ostream* os) {
    *os << c.what;
}

std::vector<spelling_case> spelling_cases() {
    std::vector<spelling_case> cases;
    subpath corner = open_subpath(0, 0);
    add(corner, outline_command::line_to, {10, 0});
    add(corner, outline_command::line_to, {10, 5});
    cases.push_back({"level and upright lines as H and V", {corner}, false, "M0 0H10V5"});

    subpath back = open_subpath(100, 100);
    add(back, outline_command::line_to, {95, 94});
    add(back, outline_command::line_to, {90, 88});
    cases.push_back({"relative where shorter; a minus needs no separator, nor a repeated letter",
                     {back},
                     false,
                     "M100 100l-5-6-5-6"});

    subpath zigzag = open_subpath(0, 0);
    add(zigzag, outline_command::line_to, {10, 5});
    add(zigzag, outline_command::line_to, {20, 3});
    cases.push_back({"lines after a move need no letter", {zigzag}, false, "M0 0 10 5 20 3"});

    subpath wave = open_subpath(0, 0);
    add(wave, outline_command::cubic_to, {0, 10, 10, 10, 10, 0});
    add(wave, outline_command::cubic_to, {10, -10, 20, -10, 20, 0});
    add(wave, outline_command::quad_to, {25, 5, 30, 0});
    add(wave, outline_command::quad_to, {35, -5, 40, 0});
    cases.push_back({"mirrored controls as S and T",
                     {wave},
                     false,
                     "M0 0C0 10 10 10 10 0S20-10 20 0q5 5 10 0T40 0"});

    subpath square = open_subpath(0, 0);
    add(square, outline_command::line_to, {10, 0});
    add(square, outline_command::line_to, {10, 10});
    add(square, outline_command::line_to, {0, 0});
    cases.push_back({"a fill needs no line back to the start", {square}, true, "M0 0H10V10"});
    subpath closed = square;
    closed.commands.pop_back();
    closed.coordinates.resize(4);
    closed.closed = true;
    cases.push_back({"a closed subpath with a border is closed", {closed}, false, "M0 0H10V10z"});
    subpath line = open_subpath(5, 5);
    add(line, outline_command::line_to, {7, 7});
    cases.push_back({"a fill drops what encloses nothing", {line, corner}, true, "M0 0H10V5"});
    subpath near = open_subpath(90, 90);
    add(near, outline_command::line_to, {98, 90});
    cases.push_back({"a move is relative where shorter; lines follow m without a letter",
                     {near, back},
                     false,
                     "M90 90h8m2 10-5-6-5-6"});

    subpath tiny = open_subpath(0, 0);
    add(tiny, outline_command::line_to, {0.04, 0.02});
    add(tiny, outline_command::line_to, {1.25, 0});
    cases.push_back({"on the grid: what vanishes is left out", {tiny}, false, "M0 0H1"});
    return cases;
}

class PathDataSpelling : public ::testing::TestWithParam<spelling_case> {};

TEST_P(PathDataSpelling, IsTheShortest) {
    EXPECT_EQ(path_data(GetParam().subpaths, 1, GetParam().fill_only), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathDataSpelling, ::testing::ValuesIn(spelling_cases()));

TEST(PathDataGrid, DecimalsBecomeWholeSteps) {
    subpath s = open_subpath(1.25, -0.04);
    add(s, outline_command::line_to, {12.31, 7.5});
    EXPECT_EQ(path_data({s}, 0.1, false), "M13 0 123 75");
}

TEST(Subpaths, ARetracedClosedSubpathComesBackClosed) {
    drawn_outline outline;
    outline.move_to(0, 0);
    outline.line_to(10, 0);
    outline.line_to(10, 10);
    outline.line_to(0, 0);
    outline.line_to(10, 0);  // the retrace
    outline.move_to(20, 20);
    outline.line_to(30, 20);
    const std::vector<subpath> lined = split_subpaths(outline, true);
    ASSERT_EQ(lined.size(), 2u);
    EXPECT_TRUE(lined[0].closed);
    EXPECT_EQ(lined[0].coordinates, (std::vector<double>{10, 0, 10, 10}));
    EXPECT_FALSE(lined[1].closed);
    // Without a line, the same outline is taken as drawn.
    EXPECT_EQ(split_subpaths(outline, false)[0].commands.size(), 4u);
}

TEST(Subpaths, ReversedRunsBackThroughTheSamePoints) {
    subpath s = open_subpath(0, 0);
    add(s, outline_command::line_to, {10, 0});
    add(s, outline_command::cubic_to, {12, 2, 12, 8, 10, 10});
    add(s, outline_command::quad_to, {5, 12, 0, 10});
    const subpath r = reversed(s);
    EXPECT_EQ(r.start_x, 0);
    EXPECT_EQ(r.start_y, 0);
    EXPECT_EQ(r.coordinates,
              (std::vector<double>{0, 10, 5, 12, 10, 10, 12, 8, 12, 2, 10, 0, 0, 0}));
    EXPECT_EQ(r.commands.front(), outline_command::line_to);  // the closing line, first
}

}  // namespace
}  // namespace smith::bas
