// smith svg --form bas end to end: the output and its size, the limit that
// refuses a comment too long to post, and the faithful options it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

constexpr const char* kSquares =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
    "<defs><linearGradient id='g'><stop offset='0' stop-color='#000'/>"
    "<stop offset='1' stop-color='#fff'/></linearGradient></defs>"
    "<rect width='10' height='10' fill='#00a1d6' fill-opacity='0.8'/>"
    "<rect x='10.04' width='10' height='10' fill='url(#g)'/></svg>";

class SmithBas : public testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        write_file(dir_ + "/two squares.svg", kSquares);
    }
    void TearDown() override { fs::remove_all(dir_); }

    test_support::ProcessResult smith(std::vector<std::string> args) {
        args.insert(args.begin(), {SMITH_BIN, "svg", "--form", "bas"});
        return run_process(args, "", {}, dir_);
    }

    std::string dir_;
};

TEST_F(SmithBas, WritesBesideTheInputAndSaysItsSize) {
    const auto result = smith({"--gradient-step", "0", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string bas = read_file(dir_ + "/two squares.txt");
    // As large as fits a 16:9 stage, centred: the parent is placed, its
    // children sit at its origin, in painting order.
    EXPECT_EQ(bas,
              "def text two_squares {content=\" \" y=5.556%}\n"
              "def path two_squares1 {d=\"M0 0H100V100H0\" viewBox=\"0 0 200 100\" width=100% "
              "fillColor=0xa1d6 fillAlpha=0.8 parent=\"two_squares\"}\n"
              "def path two_squares2 {d=\"M100 0H200V100H100\" viewBox=\"0 0 200 100\" "
              "width=100% fillColor=0x808080 parent=\"two_squares\"}\n");
    EXPECT_EQ(result.err,
              "two squares.svg: not converted: 1 gradient\n"
              "two squares.svg: " +
                  std::to_string(bas.size()) +
                  " characters of BAS; view box from (0, 0) to (20, 10) px of the page; on the "
                  "stage from (0%, 5.56%) to (100%, 94.44%)\n");
}

TEST_F(SmithBas, TakesTheFaithfulOptionsWithoutFaithful) {
    const auto result =
        smith({"--tolerance", "1", "--scale", "2", "--name", "sq", "-o", "-", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.out.find("def path sq1 {d=\"M0 0H20V20H0\" viewBox=\"0 0 40 20\""),
              std::string::npos)
        << result.out;
}

// By default a gradient is bands of solid colour, drawn over each other from
// dark to light across the square: nothing is reported as not converted.
TEST_F(SmithBas, PaintsAGradientAsBandsByDefault) {
    const auto result = smith({"-o", "-", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err.find("not converted"), std::string::npos) << result.err;
    const std::regex band("fillColor=0x([0-9a-f]+) parent");
    std::vector<unsigned long> greys;
    for (std::sregex_iterator it(result.out.begin(), result.out.end(), band), end; it != end; ++it)
        greys.push_back(std::stoul((*it)[1].str(), nullptr, 16) & 0xff);
    // 0 to 255 in steps of at most 4 (the default) needs some fifty bands.
    EXPECT_GE(greys.size(), 50u) << result.out;
    EXPECT_TRUE(std::is_sorted(greys.begin(), greys.end())) << result.out;
    for (std::size_t i = 1; i < greys.size(); ++i) EXPECT_LE(greys[i] - greys[i - 1], 6u);
}

// --max-size takes fewer bands before it moves a point.
TEST_F(SmithBas, MaxSizeTriesFewerGradientBandsFirst) {
    const auto result = smith({"--max-size", "2000", "-o", "-", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_LE(result.out.size(), 2000u);
    EXPECT_NE(result.err.find("; gradient bands 16 apart, coarser for --max-size"),
              std::string::npos)
        << result.err;
}

TEST_F(SmithBas, MaxSizeRefusesALongerTextAndWritesNothing) {
    write_file(dir_ + "/two squares.txt", "kept");
    // Placed 640 pixels wide, a pixel of the stage is less than the
    // tolerance: nothing coarser to try.
    const auto result = smith({"--gradient-step", "0", "--max-size", "100", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("two squares.svg: the BAS text would be 292 characters within 0.1 "
                              "px, more than --max-size 100"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(read_file(dir_ + "/two squares.txt"), "kept");
    EXPECT_EQ(smith({"--gradient-step", "0", "--max-size", "292", "two squares.svg"}).exit_status,
              0);
}

TEST_F(SmithBas, MaxSizeTriesACoarserToleranceUpToAPixelOfTheStage) {
    // A circle 99 pixels wide placed 10 pixels wide: a pixel of the stage is
    // 9.9 of the drawing.
    write_file(dir_ + "/circle.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
               "<circle cx='50' cy='50' r='49.5'/></svg>");
    const auto fine = smith({"--width", "10", "-o", "-", "circle.svg"});
    const auto coarse = smith({"--width", "10", "--tolerance", "9.9", "-o", "-", "circle.svg"});
    ASSERT_LT(coarse.out.size(), fine.out.size());
    const std::string limit = std::to_string(coarse.out.size());
    const auto fitted = smith({"--width", "10", "--max-size", limit, "-o", "-", "circle.svg"});
    EXPECT_EQ(fitted.exit_status, 0) << fitted.err;
    EXPECT_EQ(fitted.out, coarse.out);
    EXPECT_NE(fitted.err.find("; within 9.9 px, coarser for --max-size"), std::string::npos)
        << fitted.err;
    const auto refused = smith({"--width", "10", "--max-size", "50", "circle.svg"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.err.find("characters within 9.9 px, more than --max-size 50"),
              std::string::npos)
        << refused.err;
}

TEST_F(SmithBas, ATallDrawingFitsTheStageByDefault) {
    write_file(dir_ + "/tall.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='40'>"
               "<rect width='30' height='40' fill='red'/></svg>");
    const auto result = smith({"-o", "-", "tall.svg"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // 4:3 upright: the stage's whole height, 270 of its 640 pixels wide, centred.
    EXPECT_NE(result.out.find("def text tall {content=\" \" x=28.906%}"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(" width=42.188% "), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("; on the stage from (28.91%, 0%) to (71.09%, 100%)"),
              std::string::npos)
        << result.err;
}

TEST_F(SmithBas, StrictFailsAGradientPaintedAsItsMeanColour) {
    const auto result = smith({"--strict", "--gradient-step", "0", "two squares.svg"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_FALSE(fs::exists(dir_ + "/two squares.txt"));
    EXPECT_EQ(smith({"--strict", "two squares.svg"}).exit_status, 0);
}

}  // namespace

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

test_support::ProcessResult smith_font(std::vector<std::string> args) {
    args.insert(args.begin(), {SMITH_BIN, "font", "--file", kDejaVu, "--form", "bas", "-o", "-"});
    return run_process(args, "", {}, "");
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

// Where the path of the n-th glyph (from 1) starts its data.
std::string glyph_data(const std::string& bas, int n) {
    const std::string key = "def path line" + std::to_string(n) + " {d=\"";
    const std::size_t at = bas.find(key);
    if (at == std::string::npos) return "";
    return bas.substr(at + key.size(), bas.find('"', at + key.size()) - at - key.size());
}

TEST(SmithFontBas, SetsEachGlyphAsAPathUnderOneParent) {
    const auto result = smith_font({"--text", "AV To", "--size", "40"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(count(result.out, "def text line {"), 1u) << result.out;
    EXPECT_EQ(count(result.out, "def path "), 4u) << result.out;  // the space draws nothing
    EXPECT_EQ(count(result.out, "parent=\"line\""), 4u);
    EXPECT_EQ(result.err.substr(0, result.err.find(';')),
              "smith font: " + std::to_string(result.out.size()) + " characters of BAS");
}

// The view box's width and the children's width of a line.
std::pair<double, double> line_widths(const std::string& bas) {
    const std::size_t box = bas.find("viewBox=\"0 0 ") + 13;
    const std::size_t width = bas.find(" width=") + 7;
    return {std::stod(bas.substr(box)), std::stod(bas.substr(width))};
}

TEST(SmithFontBas, SetsTheLineAtItsSizeAsAShareOfTheStage) {
    const std::string bas = smith_font({"--text", "HH", "--size", "30"}).out;
    const auto [units, share] = line_widths(bas);
    // A tenth of a pixel per unit, on a stage 640 pixels wide.
    EXPECT_NEAR(share, units * 0.1 / 640 * 100, 0.001) << bas;
    EXPECT_EQ(
        line_widths(smith_font({"--text", "HH", "--size", "30", "--width", "50%"}).out).second, 50);
}

TEST(SmithFontBas, KerningMovesTheGlyphsAsTheExportsPairsSay) {
    const std::string plain = smith_font({"--text", "AV", "--size", "40"}).out;
    const std::string kerned = smith_font({"--text", "AV", "--size", "40", "--kerning"}).out;
    EXPECT_EQ(glyph_data(plain, 1), glyph_data(kerned, 1));
    // DejaVu Sans kerns A and V by -3 pixels at 40 points: 30 steps of 0.1.
    const std::string v_plain = glyph_data(plain, 2), v_kerned = glyph_data(kerned, 2);
    ASSERT_FALSE(v_plain.empty());
    EXPECT_EQ(std::stoi(v_plain.substr(1)) - std::stoi(v_kerned.substr(1)), 30) << v_plain << "\n"
                                                                                << v_kerned;
}

TEST(SmithFontBas, OnePathTakesTheWholeLine) {
    const auto result = smith_font({"--text", "AVTo", "--one-path", "--name", "title"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(count(result.out, "def path "), 1u) << result.out;
    EXPECT_EQ(count(result.out, "def path title1 "), 1u) << result.out;
}

struct font_usage_case {
    std::vector<std::string> args;
    const char* message;
};

class SmithFontBasUsage : public testing::TestWithParam<font_usage_case> {};

TEST_P(SmithFontBasUsage, IsAnError) {
    std::vector<std::string> args = {SMITH_BIN, "font", "--file", kDejaVu};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const auto result = run_process(args, "", {}, "");
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmithFontBasUsage,
    testing::Values(font_usage_case{{"--form", "bas"}, "smith font: --form bas needs --text"},
                    font_usage_case{{"--chars", "AV", "--text", "AV"},
                                    "smith font: --text needs --form bas"},
                    font_usage_case{{"--form", "bas", "--text", "AV", "--compressed"},
                                    "smith font: --compressed does not apply to --form bas"},
                    font_usage_case{{"--form", "svg", "--text", "AV"},
                                    "smith font: --form takes bas, not 'svg'"},
                    font_usage_case{{"--form", "bas", "--text", "AV", "--x", "left"},
                                    "smith font: --x cannot take 'left'"},
                    font_usage_case{{"--form", "bas", "--text", "AV", "--from", "10%"},
                                    "smith font: --from cannot take '10%'"},
                    font_usage_case{{"--form", "bas", "--text", "AV", "--fade-in", "-1"},
                                    "smith font: --fade-in cannot take '-1'"},
                    font_usage_case{{"--form", "bas", "--text", "AV", "--height", "0"},
                                    "smith font: --height cannot take '0'"}));

}  // namespace
