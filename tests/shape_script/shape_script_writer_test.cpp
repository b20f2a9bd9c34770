#include "shape_script/shape_script_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <locale>
#include <sstream>

#include "shape_script/shape_script_test_support.h"

namespace {

using namespace smith::testing;
using smith::gradient_spread;
using smith::ShapeScriptForm;

const char* const set_up_lines[] = {"var shape = $.createShape({});",
                                    "shape.transform.matrix3D = null;", "var g = shape.graphics;"};

const char* const triangle_statements[] = {
    "g.beginFill(0xff0000);",
    "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0,0,100,0,50,80]),\"evenOdd\");",
    "g.endFill();"};

// The statements of a script-form text, set-up lines checked and dropped.
std::vector<std::string> statements(const std::string& name) {
    std::vector<std::string> lines = lines_of(written(drawing(name), ShapeScriptForm::script));
    EXPECT_GE(lines.size(), 3u);
    for (std::size_t i = 0; i < 3 && i < lines.size(); ++i) EXPECT_EQ(lines[i], set_up_lines[i]);
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
    return lines;
}

TEST(ShapeScriptWriter, EmptyStoreWritesOnlyTheFrame) {
    EXPECT_EQ(written(drawing("empty"), ShapeScriptForm::script),
              "var shape = $.createShape({});\nshape.transform.matrix3D = null;\n"
              "var g = shape.graphics;\n");
    EXPECT_EQ(written(drawing("empty"), ShapeScriptForm::draw_function),
              "function drawShape(g)\n{\n}\n");
}

TEST(ShapeScriptWriter, TriangleInScriptForm) {
    EXPECT_EQ(statements("red_triangle"), std::vector<std::string>(std::begin(triangle_statements),
                                                                   std::end(triangle_statements)));
}

TEST(ShapeScriptWriter, TriangleInDrawFunctionFormIsIndentedByATab) {
    std::string expected = "function drawShape(g)\n{\n";
    for (const char* statement : triangle_statements)
        expected += "\t" + std::string(statement) + "\n";
    expected += "}\n";
    EXPECT_EQ(written(drawing("red_triangle"), ShapeScriptForm::draw_function), expected);
}

TEST(ShapeScriptWriter, CubicBecomesFourQuadratics) {
    EXPECT_EQ(statements("cubic")[1],
              "g.drawPath($.toIntVector([1,3,3,3,3]),$.toNumberVector([0,0,0,37.5,15.625,56.25,"
              "31.25,75,50,75,68.75,75,84.375,56.25,100,37.5,100,0]),\"evenOdd\");");
}

TEST(ShapeScriptWriter, CubicAsFirstEntryStartsAtTheOrigin) {
    // From (0, 0) rather than (1, 2), the first control point moves.
    const std::string prefix = "g.drawPath($.toIntVector([3,3,3,3]),$.toNumberVector([1.125,2.625,";
    const std::string draw = statements("cubic_without_move_to")[1];
    EXPECT_EQ(draw.substr(0, prefix.size()), prefix);
}

TEST(ShapeScriptWriter, QuadraticAndFractionsUseSixSignificantDigits) {
    EXPECT_EQ(statements("quadratic_and_fractions")[1],
              "g.drawPath($.toIntVector([1,3]),$.toNumberVector([12.34,-12.34,-1000.5,1023.5,"
              "0.03125,0.333333]),\"evenOdd\");");
}

TEST(ShapeScriptWriter, FillColourAlphaAndNonZeroRule) {
    const auto lines = statements("nonzero_transparent_fill");
    EXPECT_EQ(lines[0], "g.beginFill(0x00ff00, 0.000000);");
    EXPECT_NE(lines[1].find("]),\"nonZero\");"), std::string::npos);
}

TEST(ShapeScriptWriter, PathWithoutFillOrStrokeWritesNothing) {
    const auto lines = statements("hidden_path_then_fill");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "g.beginFill(0x0000ff);");
}

TEST(ShapeScriptWriter, FillWinsOverStroke) {
    EXPECT_EQ(
        statements("filled_and_stroked"),
        std::vector<std::string>(std::begin(triangle_statements), std::end(triangle_statements)));
}

TEST(ShapeScriptWriter, UnknownGradientIdsFallBackToPlainColours) {
    const auto lines = statements("unknown_gradient_ids");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "g.beginFill(0xff0000);");
    EXPECT_EQ(lines[2], "g.endFill();");
    EXPECT_EQ(lines[3], "g.lineStyle(1,0x0000ff, 1.000000,true,\"none\",\"none\",\"miter\",4);");
    EXPECT_EQ(lines[4].substr(0, 11), "g.drawPath(");
}

TEST(ShapeScriptWriter, LineStyles) {
    const auto lines = statements("strokes");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "g.lineStyle(1,0x000000, 1.000000,true,\"none\",\"none\",\"miter\",4);");
    EXPECT_EQ(lines[2], "g.lineStyle(1,0x000000, 0.501961,true,\"none\",\"round\",\"bevel\",4);");
    // Joins 1 (miter revert) and 4 (miter round) are both plain miters.
    EXPECT_EQ(lines[4],
              "g.lineStyle(2.5,0xff0000, 1.000000,true,\"none\",\"square\",\"miter\",4);");
    EXPECT_EQ(lines[6], "g.lineStyle(0,0x0000ff, 1.000000,true,\"none\",\"none\",\"miter\",4);");
}

TEST(ShapeScriptWriter, LineStyleInDrawFunctionStartsWithATab) {
    const auto lines = lines_of(written(drawing("strokes"), ShapeScriptForm::draw_function));
    EXPECT_EQ(lines[2].substr(0, 13), "\tg.lineStyle(");
}

TEST(ShapeScriptWriter, FirstGradientSwitchesLaterNumbersToFixed) {
    const auto lines = statements("linear_fill_then_plain_paths");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "g.beginGradientFill(\"linear\",[0xff0000,0x0000ff],[1,1],[0x00,0xff],"
              "$.createMatrix(0.061035,0.000000,0.000000,1.000000,50.000000,0.000000),\"pad\","
              "\"rgb\",0.000000);");
    EXPECT_EQ(lines[1],
              "g.drawPath($.toIntVector([1,2,2]),$.toNumberVector([0.000000,0.000000,100.000000,"
              "0.000000,50.000000,80.000000]),\"evenOdd\");");
    EXPECT_EQ(lines[3], "g.beginFill(0xff0000);");
    EXPECT_EQ(lines[6],
              "g.lineStyle(2.500000,0x000000, 1.000000,true,\"none\",\"none\",\"miter\","
              "4.000000);");
}

TEST(ShapeScriptWriter, RadialGradientFillAndStroke) {
    const auto lines = statements("radial_fill_and_stroke");
    ASSERT_EQ(lines.size(), 6u);
    const std::string arguments =
        "\"radial\",[0xff0000,0x00ff00,0x0000ff],[1,0.501961,1],[0x00,0x7f,0xff],"
        "$.createMatrix(-0.043158,-0.043158,0.043158,-0.043158,50.000000,50.000000),"
        "\"reflect\",\"rgb\",1.414214";
    EXPECT_EQ(lines[0], "g.beginGradientFill(" + arguments + ");");
    // The second statement keeps the alphas short although the stream is fixed.
    EXPECT_EQ(lines[3],
              "g.lineStyle(3.000000,0x000000, 1.000000,true,\"none\",\"none\",\"round\","
              "4.000000);");
    EXPECT_EQ(lines[4], "g.lineGradientStyle(" + arguments + ");");
    EXPECT_EQ(lines[5].substr(0, 11), "g.drawPath(");
}

struct GradientCase {
    const char* name;
    bool radial;
    agg::trans_affine matrix;
    std::vector<smith::svg::GradientStop> stops;
    gradient_spread spread;
    double focal_ratio;
    const char* expected;
};

class GradientArguments : public testing::TestWithParam<GradientCase> {};

TEST_P(GradientArguments, AsWrittenInTheFillStatement) {
    const GradientCase& c = GetParam();
    const auto lines = lines_of(written(
        [&](path_store& s) {
            add_gradient(s, "g", c.radial, c.stops, c.matrix, c.focal_ratio, c.spread);
            add_triangle(s, [](path_store& p) { p.fill_gradient("g"); });
        },
        ShapeScriptForm::script));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "g.beginGradientFill(" + std::string(c.expected) + ");");
}

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientArguments,
    testing::Values(
        GradientCase{"linear_default_vector",
                     false,
                     agg::trans_affine(256 / 1638.4, 0, 0, 1, 0, -128),
                     {},
                     gradient_spread::pad,
                     0,
                     "\"linear\",[],[],[],$.createMatrix(0.156250,0.000000,0.000000,1.000000,"
                     "0.000000,-128.000000),\"pad\",\"rgb\",0.000000"},
        GradientCase{"radial_default_circle",
                     true,
                     agg::trans_affine_scaling(200 / 1638.4),
                     {{0.999, red}},
                     gradient_spread::repeat,
                     0,
                     "\"radial\",[0xff0000],[1],[0xfe],$.createMatrix(0.122070,0.000000,"
                     "0.000000,0.122070,0.000000,0.000000),\"repeat\",\"rgb\",0.000000"},
        // A spread the reader never produces writes no argument.
        GradientCase{"unknown_spread",
                     false,
                     agg::trans_affine(),
                     {},
                     static_cast<gradient_spread>(7),
                     0,
                     "\"linear\",[],[],[],$.createMatrix(1.000000,0.000000,0.000000,1.000000,"
                     "0.000000,0.000000),\"rgb\",0.000000"},
        // Radius 0: the focal point is off the centre (inf) or on it (nan); the
        // box has no size, so the focal ratio is written as 0.
        GradientCase{"radius_zero_focal_off_centre",
                     true,
                     agg::trans_affine_scaling(0),
                     {},
                     gradient_spread::pad,
                     inf,
                     "\"radial\",[],[],[],$.createMatrix(0.000000,0.000000,0.000000,0.000000,"
                     "0.000000,0.000000),\"pad\",\"rgb\",0.000000"},
        GradientCase{"radius_zero_focal_at_centre",
                     true,
                     agg::trans_affine_scaling(0),
                     {},
                     gradient_spread::pad,
                     nan,
                     "\"radial\",[],[],[],$.createMatrix(0.000000,0.000000,0.000000,0.000000,"
                     "0.000000,0.000000),\"pad\",\"rgb\",0.000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeScriptWriter, NonFiniteCoordinatesStayNumberLiterals) {
    const auto lines = lines_of(written(
        [](path_store& s) {
            s.begin_path();
            s.move_to(inf, -inf);
            s.line_to(nan, 1);
            s.end_path();
        },
        ShapeScriptForm::script));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4],
              "g.drawPath($.toIntVector([1,2]),$.toNumberVector([1.79769e+308,-1.79769e+308,0,1]),"
              "\"evenOdd\");");
}

// A decimal comma and digit grouping, whatever locales the machine has.
struct CommaPunct : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ShapeScriptWriter, IgnoresTheStreamLocale) {
    path_store store;
    drawing("linear_fill_then_plain_paths")(store);
    std::wostringstream out;
    out.imbue(std::locale(std::locale::classic(), new CommaPunct));
    smith::ShapeScriptWriter::write(store, out, {ShapeScriptForm::script});
    const std::wstring text = out.str();
    EXPECT_NE(text.find(L"$.createMatrix(0.061035,"), std::wstring::npos);
    EXPECT_NE(text.find(L"g.lineStyle(2.500000,0x000000, 1.000000,"), std::wstring::npos);
    EXPECT_NE(text.find(L"100.000000,"), std::wstring::npos);
}

// A path that starts with a curve and runs clockwise is reversed so that the
// curve's first entry ends up as the store's last one.
void curve_running_past_the_end(path_store& s) {
    s.begin_path();
    s.curve4(0, 0, 0, 100, 100, 100);
    s.line_to(100, 0);
    s.end_path();
    s.arrange_orientations();
}

class CurvePastTheEnd : public testing::TestWithParam<ShapeScriptForm> {};

TEST_P(CurvePastTheEnd, FailsWithoutWritingAnything) {
    path_store store;
    curve_running_past_the_end(store);
    std::wostringstream out;
    try {
        smith::ShapeScriptWriter::write(store, out, {GetParam()});
        FAIL() << "no error";
    } catch (const smith::shape_script_error& e) {
        EXPECT_NE(std::string(e.what()).find("runs past the end of the path store"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(out.str().empty());
}

INSTANTIATE_TEST_SUITE_P(Forms, CurvePastTheEnd,
                         testing::Values(ShapeScriptForm::script, ShapeScriptForm::draw_function,
                                         ShapeScriptForm::compressed_data));

}  // namespace
