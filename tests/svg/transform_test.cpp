#include "svg/transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "svg_document.h"

using smith::svg::parse_transform;
using svg_test::error_of;

namespace {

std::array<double, 6> components(const agg::trans_affine& m) {
    return {m.sx, m.shy, m.shx, m.sy, m.tx, m.ty};
}

}  // namespace

struct transform_case {
    const char* text;
    std::array<double, 6> matrix;  // sx, shy, shx, sy, tx, ty
};

class ParseTransform : public testing::TestWithParam<transform_case> {};

TEST_P(ParseTransform, GivesTheMatrix) {
    const auto got = components(parse_transform(GetParam().text));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(got[i], GetParam().matrix[i], 1e-12) << GetParam().text << " component " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseTransform,
    testing::Values(transform_case{"", {1, 0, 0, 1, 0, 0}},
                    transform_case{"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
                    transform_case{"matrix(1,2,3,4,5,6)", {1, 2, 3, 4, 5, 6}},
                    transform_case{"translate(10 20)", {1, 0, 0, 1, 10, 20}},
                    transform_case{"translate(10,20)", {1, 0, 0, 1, 10, 20}},
                    transform_case{"translate(10)", {1, 0, 0, 1, 10, 0}},
                    // A run of number characters is one argument.
                    transform_case{"translate(10-5)", {1, 0, 0, 1, 10, 0}},
                    transform_case{"scale(2)", {2, 0, 0, 2, 0, 0}},
                    transform_case{"scale(2, 3)", {2, 0, 0, 3, 0, 0}},
                    transform_case{"rotate(90)", {0, 1, -1, 0, 0, 0}},
                    transform_case{"skewX(45)", {1, 0, 1, 1, 0, 0}},
                    transform_case{"skewY(45)", {1, 1, 0, 1, 0, 0}},
                    // The last transform of the list acts first.
                    transform_case{"translate(10) scale(2)", {2, 0, 0, 2, 10, 0}},
                    transform_case{"scale(2) translate(10)", {2, 0, 0, 2, 20, 0}},
                    // Unknown words and upper-case keywords are passed over.
                    transform_case{"foo(3) translate(1,2)", {1, 0, 0, 1, 1, 2}},
                    transform_case{"Translate(5) scale(3)", {3, 0, 0, 3, 0, 0}},
                    transform_case{"xtranslate(1,2)", {1, 0, 0, 1, 1, 2}},
                    transform_case{"translate(1e2 .5e1)", {1, 0, 0, 1, 100, 5}}));

TEST(ParseTransform, MapsPointsAsSvgDoes) {
    double x = 1, y = 1;
    parse_transform("translate(10) scale(2)").transform(&x, &y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 2);
    x = 20, y = 10;
    parse_transform("rotate(90, 10, 10)").transform(&x, &y);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 20, 1e-12);
    x = 0, y = 1;
    parse_transform("skewX(45)").transform(&x, &y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
}

struct transform_error_case {
    const char* text;
    const char* message;
};

class ParseTransformErrors : public testing::TestWithParam<transform_error_case> {};

TEST_P(ParseTransformErrors, FailWithTheirMessage) {
    EXPECT_EQ(error_of([&] { parse_transform(GetParam().text); }), GetParam().message)
        << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseTransformErrors,
    testing::Values(
        transform_error_case{"matrix(1 0 0 1 5)", "parse_matrix: Invalid number of arguments"},
        transform_error_case{"matrix(1 0 0 1 5 6 7)", "parse_transform_args: Too many arguments"},
        transform_error_case{"rotate(1,2)", "parse_rotate: Invalid number of arguments"},
        transform_error_case{"rotate()", "parse_rotate: Invalid number of arguments"},
        transform_error_case{"scale(1,2,3)", "parse_transform_args: Too many arguments"},
        transform_error_case{"translate(5", "parse_transform_args: Invalid syntax"},
        transform_error_case{"scale", "parse_transform_args: Invalid syntax"},
        transform_error_case{"skewX(1 2)", "parse_transform_args: Too many arguments"},
        // Empty parentheses supply no number to use.
        transform_error_case{"translate()", "parse_transform_args: Too few arguments"},
        transform_error_case{"scale( )", "parse_transform_args: Too few arguments"},
        transform_error_case{"skewX(,)", "parse_transform_args: Too few arguments"},
        transform_error_case{"skewY()", "parse_transform_args: Too few arguments"},
        transform_error_case{"matrix()", "parse_matrix: Invalid number of arguments"}));

TEST(ParseTransform, TenThousandNestedTransformedGroups) {
    std::string text = "<svg>";
    for (int i = 0; i < 10000; ++i) text += "<g transform=\"translate(1,2) rotate(0.5)\">";
    text += "<path d=\"M0 0\"/>";
    for (int i = 0; i < 10000; ++i) text += "</g>";
    text += "</svg>";
    const svg_test::document d = svg_test::read_svg(text);
    const auto& t = d.store->attribute(0).transform;
    EXPECT_TRUE(std::isfinite(t.tx));
    EXPECT_NEAR(t.determinant(), 1, 1e-9);
}
