// Numbers of SVG's path data grammar read by every reader of path data: the
// scanner in core/, the SVG reader's tokenizer (svg/), the faithful
// geometry (faithful/) and the BAS preview (render/). The three that use the
// scanner read every row the same; the SVG reader keeps its own separators
// and reads the rows marked with its quirk differently (tests/svg pins them).
#include <agg_path_storage.h>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/svg_scanner.h"
#include "faithful/geometry.h"
#include "render/svg_path_data.h"
#include "svg/exception.h"
#include "svg/path_store.h"
#include "svg/path_tokenizer.h"

namespace {

// The coordinates of the moves and lines a reader made of path data, and
// whether it read the data to its end.
struct reading {
    std::vector<double> numbers;
    bool whole = true;
    bool operator==(const reading&) const = default;
};

std::ostream& operator<<(std::ostream& os, const reading& r) {
    os << (r.whole ? "whole {" : "up to an error {");
    for (double v : r.numbers) os << ' ' << v;
    return os << " }";
}

constexpr unsigned move = 1, line = 2;  // AGG's and the store's commands

reading core_reading(const std::string& d) {
    reading r;
    r.whole = !smith::scan_path_data(d, [&r](char, std::span<const double> arguments) {
        r.numbers.insert(r.numbers.end(), arguments.begin(), arguments.end());
    });
    return r;
}

reading svg_reading(const std::string& d) {
    smith::svg::path_store store;
    smith::svg::path_tokenizer tokenizer;
    tokenizer.set_path_str(d.c_str());
    reading r;
    try {
        store.begin_path();
        store.parse_path(tokenizer);
        store.end_path();
    } catch (const smith::svg::exception&) {
        r.whole = false;
    }
    for (unsigned i = 0; i < store.vertex_count(); ++i) {
        double x, y;
        const unsigned command = store.vertex(i, &x, &y);
        if (command == move || command == line) r.numbers.insert(r.numbers.end(), {x, y});
    }
    return r;
}

reading faithful_reading(const std::string& d) {
    agg::path_storage path;
    reading r;
    r.whole = smith::faithful::append_path_data(path, d, {});
    for (unsigned i = 0; i < path.total_vertices(); ++i) {
        double x, y;
        const unsigned command = path.vertex(i, &x, &y);
        if (command == move || command == line) r.numbers.insert(r.numbers.end(), {x, y});
    }
    return r;
}

reading render_reading(const std::string& d) {
    smith::render::path path;
    reading r;
    r.whole = !smith::render::read_svg_path_data(d, path);
    for (const auto& v : path.vertices())
        if (v.command == move || v.command == line) r.numbers.insert(r.numbers.end(), {v.x, v.y});
    return r;
}

struct NumberCase {
    const char* name;
    std::string d;  ///< moves and lines only, so that the coordinates are the numbers
    reading grammar;
    std::optional<reading> svg_quirk =
        std::nullopt;  ///< the SVG reader's reading, where it differs
};

class PathDataNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(PathDataNumbers, EveryReaderReadsThem) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(core_reading(c.d), c.grammar) << "core/";
    EXPECT_EQ(faithful_reading(c.d), c.grammar) << "faithful/";
    EXPECT_EQ(render_reading(c.d), c.grammar) << "render/";
    EXPECT_EQ(svg_reading(c.d), c.svg_quirk.value_or(c.grammar)) << "svg/";
}

const reading nothing_read{{}, false};

INSTANTIATE_TEST_SUITE_P(
    Table, PathDataNumbers,
    testing::Values(NumberCase{"FullStopWithoutFraction", "M7. 1", {{7, 1}}},
                    NumberCase{"FractionWithoutDigitsBefore", "M.5-.5e-3", {{0.5, -0.0005}}},
                    NumberCase{"SignsAndExponents", "M+1E2-0e+1", {{100, 0}}},
                    NumberCase{"LeadingZeros", "M00.5 010", {{0.5, 10}}},
                    // A second full stop starts the next number.
                    NumberCase{"TwoFullStopsMakeTwoNumbers", "M1.2.3", {{1.2, 0.3}}},
                    // An exponent needs digits: "1e" is the number 1 and a letter.
                    NumberCase{"ExponentWithoutDigits", "M1e 0", nothing_read},
                    NumberCase{"ExponentWithOnlyASign", "M0 0L1e+ 0", {{0, 0}, false}},
                    NumberCase{"NoDigitsAtAll", "M+.e1 0", nothing_read},
                    NumberCase{"HexadecimalIsZeroAndALetter", "M0x1 0", nothing_read},
                    NumberCase{"Overflow", "M0 0L10e400 0", {{0, 0}, false}},
                    NumberCase{"NegativeOverflow", "M0 0L-1e999 0", {{0, 0}, false}},
                    NumberCase{"UnderflowIsZero", "M1e-400 1", {{0, 1}}},
                    NumberCase{"SpacesAround", " \t\r\n M 1 \n 2 \t ", {{1, 2}}},
                    NumberCase{"CommasBetween", "M1,2 3 ,4L5, 6", {{1, 2, 3, 4, 5, 6}}},
                    NumberCase{"OddCount", "M1 2 3", {{1, 2}, false}},
                    // The SVG reader's separators are space, tab, CR, LF and any number of
                    // commas, anywhere after a letter; not form feed.
                    NumberCase{"FormFeed", "M1\f2", {{1, 2}}, nothing_read},
                    NumberCase{"TwoCommas", "M1,,2", nothing_read, reading{{1, 2}}},
                    NumberCase{"CommaAfterTheLetter", "M,1 2", nothing_read, reading{{1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
