// The one entry every SVG front end converts through: which mode writes what,
// what a strict conversion refuses, and the not-converted line made from the
// report's counts.
#include "apps/common/svg_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using smith::ShapeScriptForm;
using smith::svg_conversion_mode;
using smith::svg_conversion_report;

struct LineCase {
    const char* name;
    svg_conversion_report report;
    const char* line;  ///< after "d.svg: not converted: "; null: no line
};

svg_conversion_report reading(void (*fill)(smith::faithful::faithful_report&)) {
    svg_conversion_report report;
    fill(report.reading);
    return report;
}

svg_conversion_report written(std::size_t gradients, std::size_t even_odd, std::size_t masks = 0) {
    svg_conversion_report report;
    report.writing.gradients = gradients;
    report.writing.even_odd = even_odd;
    report.reading.masks_approximated = masks;
    return report;
}

class NotConvertedLine : public testing::TestWithParam<LineCase> {};

TEST_P(NotConvertedLine, ListsTheCountsThenTheNotes) {
    const LineCase& c = GetParam();
    EXPECT_EQ(smith::not_converted_line("d.svg", c.report),
              c.line ? std::string("d.svg: ") + c.line : std::string());
    EXPECT_EQ(c.report.empty(), c.line == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, NotConvertedLine,
    testing::Values(LineCase{"Nothing", {}, nullptr},
                    // The view box says where the text lies, not what it leaves out.
                    LineCase{"OnlyAViewBox",
                             [] {
                                 svg_conversion_report r;
                                 r.writing.view_box[2] = 10;
                                 return r;
                             }(),
                             nullptr},
                    LineCase{"ReadingCounts", reading([](auto& r) {
                                 r.image = 2;
                                 r.filter = 1;
                             }),
                             "not converted: 2 image, 1 filter"},
                    LineCase{"OneNote", reading([](auto& r) { r.masks_approximated = 2; }),
                             "approximated: 2 mask"},
                    LineCase{"CountsAndANote", reading([](auto& r) {
                                 r.image = 1;
                                 r.masks_approximated = 1;
                             }),
                             "not converted: 1 image; approximated: 1 mask"},
                    LineCase{"BasCounts", written(1, 2),
                             "not converted: 1 gradient, 2 even-odd fill"},
                    LineCase{"BasCountAndANote", written(0, 1, 1),
                             "not converted: 1 even-odd fill; approximated: 1 mask"},
                    // Every kind, in the order the line gives them.
                    LineCase{"Everything",
                             [] {
                                 svg_conversion_report r = written(3, 4, 1);
                                 auto& m = r.reading;
                                 m.colour_glyphs = m.text_left_out = m.image = m.foreign_object =
                                     m.filter = m.patterns_approximated = 1;
                                 m.too_deep = m.over_limit = 2;
                                 return r;
                             }(),
                             "not converted: 1 colour glyph, 1 text character left out, "
                             "1 image, 1 foreignObject, 1 filter, "
                             "2 nested too deeply, 2 beyond the drawing's limit, 3 gradient, "
                             "4 even-odd fill; approximated: 1 mask, 1 pattern"}),
    [](const auto& info) { return std::string(info.param.name); });

// A family set in another is said, after what was left out, and is not a
// fault: a strict conversion goes on.
TEST(NotConvertedLine, NamesSubstitutedFamilies) {
    svg_conversion_report report;
    report.reading.substitutions = {{"SimHei", "WenQuanYi Zen Hei"}, {"Arial", "DejaVu Sans"}};
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(smith::not_converted_line("d.svg", report),
              "d.svg: text: 'SimHei' set in WenQuanYi Zen Hei, 'Arial' set in DejaVu Sans");
    report.reading.image = 1;
    EXPECT_EQ(smith::not_converted_line("d.svg", report),
              "d.svg: not converted: 1 image; text: 'SimHei' set in WenQuanYi Zen Hei, 'Arial' "
              "set in DejaVu Sans");
}

class ConvertSvg : public testing::Test {
protected:
    void SetUp() override { dir_ = test_support::make_temp_dir(); }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes svg as NAME.svg and converts it; the output goes to out.
    svg_conversion_report convert(const std::string& name, const std::string& svg,
                                  const svg_conversion_mode& mode, ShapeScriptForm form,
                                  std::string& out) {
        const std::string path = dir_ + "/" + name + ".svg";
        test_support::write_file(path, svg);
        out.clear();
        return smith::convert_svg(path, mode, form, [&out](std::string_view p) { out += p; });
    }

    std::string dir_;
};

const char* const kImageAndGradient =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
    "<linearGradient id='g'><stop offset='0' stop-color='red'/>"
    "<stop offset='1' stop-color='blue'/></linearGradient>"
    "<rect width='10' height='10' fill='url(#g)'/>"
    "<image href='a.png' width='1' height='1'/></svg>";

const char* const kPlain =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
    "<rect width='10' height='10' fill='red'/></svg>";

svg_conversion_mode faithful(bool strict) {
    svg_conversion_mode mode;
    mode.faithful = true;
    mode.strict = strict;
    return mode;
}

svg_conversion_mode bas(bool strict, smith::bas::bas_placement placement = {}) {
    svg_conversion_mode mode;
    mode.strict = strict;
    mode.bas = placement;
    return mode;
}

// Strict refuses a file with something to report and hands over no byte;
// a file with nothing to report is written as without it.
TEST_F(ConvertSvg, StrictRefusesBeforeTheFirstByte) {
    for (const ShapeScriptForm form : {ShapeScriptForm::script, ShapeScriptForm::compressed_data}) {
        std::string out;
        const svg_conversion_report refused =
            convert("t", kImageAndGradient, faithful(true), form, out);
        EXPECT_TRUE(refused.refused);
        EXPECT_EQ(refused.reading.image, 1u);
        EXPECT_EQ(out, "");

        std::string lenient;
        EXPECT_FALSE(convert("t", kImageAndGradient, faithful(false), form, lenient).refused);
        EXPECT_NE(lenient, "");

        std::string strict_plain, plain;
        EXPECT_FALSE(convert("p", kPlain, faithful(true), form, strict_plain).refused);
        convert("p", kPlain, faithful(false), form, plain);
        EXPECT_EQ(strict_plain, plain);
    }
}

// What BAS shows otherwise counts too: a gradient alone makes a strict BAS
// conversion fail, not a strict drawing.
TEST_F(ConvertSvg, ABasGradientAsItsMeanColourCountsForStrict) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
        "<linearGradient id='g'><stop offset='0' stop-color='red'/>"
        "<stop offset='1' stop-color='blue'/></linearGradient>"
        "<rect width='10' height='10' fill='url(#g)'/></svg>";
    std::string out;
    smith::bas::bas_placement as_mean;
    as_mean.gradient_step = 0;
    const svg_conversion_report report =
        convert("g", svg, bas(true, as_mean), ShapeScriptForm::script, out);
    EXPECT_TRUE(report.refused);
    EXPECT_EQ(report.writing.gradients, 1u);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(convert("g", svg, faithful(true), ShapeScriptForm::script, out).refused);
    // In bands, as by default, the gradient is drawn: nothing to refuse.
    const svg_conversion_report banded = convert("g", svg, bas(true), ShapeScriptForm::script, out);
    EXPECT_FALSE(banded.refused);
    EXPECT_EQ(banded.writing.banded, 1u);
}

// BAS takes the placement as given, the file's name when it names none, and
// the same text whatever drawing form is asked.
TEST_F(ConvertSvg, BasPlacesAsToldAndNamesAfterTheFile) {
    smith::bas::bas_placement placement;
    placement.name = "tri";
    placement.x = smith::bas::bas_length{40, true};
    std::string placed;
    const svg_conversion_report report =
        convert("t", kPlain, bas(false, placement), ShapeScriptForm::script, placed);
    EXPECT_EQ(placed.rfind("def text tri {", 0), 0u) << placed;
    EXPECT_NE(placed.find("def text tri {content=\" \" x=40%"), std::string::npos) << placed;
    EXPECT_EQ(report.writing.view_box[2], 10);

    std::string named, compressed;
    convert("my-logo", kPlain, bas(false), ShapeScriptForm::script, named);
    convert("my-logo", kPlain, bas(false), ShapeScriptForm::compressed_data, compressed);
    EXPECT_EQ(named.rfind("def text my_logo {", 0), 0u) << named;
    EXPECT_EQ(compressed, named);
}

// The default mode follows the original rules whatever the faithful options
// say, and has nothing to report.
TEST_F(ConvertSvg, TheDefaultModeIgnoresTheFaithfulOptions) {
    svg_conversion_mode scaled;
    scaled.options.scale = 3;
    std::string by_default, with_options;
    EXPECT_TRUE(convert("t", kImageAndGradient, {}, ShapeScriptForm::script, by_default).empty());
    convert("t", kImageAndGradient, scaled, ShapeScriptForm::script, with_options);
    EXPECT_EQ(with_options, by_default);
}

}  // namespace
