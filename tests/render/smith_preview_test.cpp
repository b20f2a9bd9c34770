// smith preview end to end: where the PNG goes, what it shows, and the exit
// statuses of usage errors (2) and unreadable or malformed input (1).
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/png_codec.h"
#include "render/image_compare.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using smith::testing::pixel;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

const std::string script =
    "var shape = $.createShape({});\r\nshape.transform.matrix3D = null;\r\n"
    "var g = shape.graphics;\r\ng.beginFill(0xff0000);\r\n"
    "g.drawPath($.toIntVector([1,2,2,2]),$.toNumberVector([10,10,50,10,50,30,10,30]),"
    "\"evenOdd\");\r\ng.endFill();\r\n";

smith::render::image png_image(const std::string& bytes) {
    return smith::render::decode_png(
        std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

class SmithPreview : public testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        write_file(dir_ + "/square.txt", script);
        write_file(dir_ + "/broken.txt",
                   script.substr(0, script.find("g.drawPath")) + "g.drawCircle(1);\r\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    test_support::ProcessResult smith(std::vector<std::string> args) {
        args.insert(args.begin(), {SMITH_BIN, "preview"});
        return run_process(args, "", {}, dir_);
    }

    std::string dir_;
};

TEST_F(SmithPreview, WritesThePngBesideTheInput) {
    const auto result = smith({"square.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto picture = png_image(read_file(dir_ + "/square.png"));
    EXPECT_EQ(picture.width(), 50);
    EXPECT_EQ(picture.height(), 30);
    EXPECT_EQ(pixel(picture, 30, 20), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 5, 5), (std::array<int, 4>{255, 255, 255, 255})) << "white behind";
}

TEST_F(SmithPreview, TakesScaleSizeBackgroundAndOutput) {
    const auto result = smith(
        {"--scale", "2", "--size", "120x80", "--background", "none", "-o", "-", "square.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto picture = png_image(result.out);
    EXPECT_EQ(picture.width(), 120);
    EXPECT_EQ(picture.height(), 80);
    EXPECT_EQ(pixel(picture, 95, 55)[0], 255);
    EXPECT_EQ(pixel(picture, 110, 70)[3], 0) << "transparent behind";
    EXPECT_FALSE(fs::exists(dir_ + "/square.png"));
}

TEST_F(SmithPreview, SetsTextInFontData) {
    std::string font = "\xFF\xFE";
    for (const char c : std::string("var fontData =\r\n{\r\n\tsz:14,\r\n\tup:17,\r\n\tut:0.5,\r\n"
                                    "\twh:20,\r\n\tht:21,\r\n\tgc:1,\r\n\tac:17,\r\n\tdc:-4,\r\n"
                                    "\t'I':{h:6,c:$.toIntVector([1,2,2,2]),p:$.toNumberVector([1,"
                                    "3,4,3,4,17,1,17]),k:{}}\r\n};\r\n")) {
        font += c;
        font += '\0';
    }
    write_file(dir_ + "/font.txt", font);
    const auto result = smith({"--text", "IIxI", "-o", "-", "font.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_NE(result.err.find("no glyph for: x"), std::string::npos) << result.err;
    const auto picture = png_image(result.out);
    EXPECT_EQ(picture.width(), 3 * 6 + 4);  // three advances and the margins
}

struct BackgroundCase {
    const char* colour;
    std::array<int, 4> pixel;
};

class SmithPreviewBackground : public SmithPreview,
                               public testing::WithParamInterface<BackgroundCase> {};

TEST_P(SmithPreviewBackground, LiesBehindTheDrawing) {
    const auto result = smith({"--background", GetParam().colour, "-o", "-", "square.txt"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const auto picture = png_image(result.out);
    EXPECT_EQ(pixel(picture, 5, 5), GetParam().pixel);
    EXPECT_EQ(pixel(picture, 30, 20), (std::array<int, 4>{255, 0, 0, 255}));
}

// Both hexadecimal forms and the CSS colour names, first and last of their table.
INSTANTIATE_TEST_SUITE_P(Colours, SmithPreviewBackground,
                         testing::Values(BackgroundCase{"#6495ed", {100, 149, 237, 255}},
                                         BackgroundCase{"0x6495ED", {100, 149, 237, 255}},
                                         BackgroundCase{"cornflowerblue", {100, 149, 237, 255}},
                                         BackgroundCase{"aliceblue", {240, 248, 255, 255}},
                                         BackgroundCase{"yellowgreen", {154, 205, 50, 255}},
                                         BackgroundCase{"white", {255, 255, 255, 255}},
                                         BackgroundCase{"none", {0, 0, 0, 0}}));

struct UsageCase {
    std::vector<std::string> args;
    const char* message;
};

class SmithPreviewUsage : public SmithPreview, public testing::WithParamInterface<UsageCase> {};

TEST_P(SmithPreviewUsage, IsAnErrorOfStatus2) {
    const auto result = smith(GetParam().args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: smith preview"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ + "/square.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SmithPreviewUsage,
    testing::Values(UsageCase{{}, "no input file"},
                    UsageCase{{"square.txt", "other.txt"}, "give one input file"},
                    UsageCase{{"--frame", "square.txt"}, "unknown option '--frame'"},
                    UsageCase{{"--scale", "0", "square.txt"}, "--scale needs a number above 0"},
                    UsageCase{{"--scale", "nan", "square.txt"}, "--scale needs a number above 0"},
                    UsageCase{{"--size", "100000x100000", "square.txt"},
                              "--size 100000x100000 is larger than 16384 pixels on a side"},
                    UsageCase{{"--size", "12", "square.txt"}, "--size needs WIDTHxHEIGHT"},
                    UsageCase{{"--background", "reddish", "square.txt"}, "--background needs"},
                    UsageCase{{"--background", "#ff00", "square.txt"}, "--background needs"},
                    // Colour names are written in lower case, as the SVG reader takes them.
                    UsageCase{{"--background", "White", "square.txt"}, "--background needs"},
                    UsageCase{{"--text", "A", "square.txt"}, "--text applies to font data"},
                    UsageCase{{"--at", "-1", "square.txt"}, "--at needs a time of 0 or more"},
                    UsageCase{{"--at", "1", "square.txt"}, "--at applies to BAS"},
                    UsageCase{{"square.txt", "-o"}, "-o needs a value"}));

TEST_F(SmithPreview, UnreadableOrMalformedInputIsStatus1WithTheReason) {
    auto result = smith({"missing.txt"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("cannot read missing.txt"), std::string::npos) << result.err;

    result = smith({"broken.txt"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("broken.txt: line 5, column 3: g.drawCircle is not a drawing call"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(dir_ + "/broken.png"));

    // A picture too large to make is refused before any memory is asked for.
    result = smith({"--scale", "1000", "square.txt"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("choose a smaller --scale"), std::string::npos) << result.err;
}

TEST_F(SmithPreview, PaintsBasOnThePlayersStage) {
    write_file(dir_ + "/comment.bas",
               "def text c {content=\" \" x=50%}\n"
               "def path c1 {d=\"M0 0h10v10H0\" viewBox=\"0 0 10 10\" width=25%"
               " fillColor=0xff0000 parent=\"c\"}\n");
    write_file(dir_ + "/broken.bas", "def text c {content=\" \"}\ndef path c {}\n");
    auto result = smith({"--scale", "0.5", "comment.bas"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto picture = png_image(read_file(dir_ + "/comment.png"));
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 180);
    // 160 by 160 player pixels from the stage's middle: 80 by 80 here.
    EXPECT_EQ(pixel(picture, 160, 79), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(picture, 159, 79), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(pixel(picture, 160, 80), (std::array<int, 4>{255, 255, 255, 255}));

    // Without set or duration the player ends every object after 4 s.
    result = smith({"--scale", "0.5", "--at", "3.9s", "-o", "early.png", "comment.bas"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(pixel(png_image(read_file(dir_ + "/early.png")), 160, 79),
              (std::array<int, 4>{255, 0, 0, 255}));
    result = smith({"--scale", "0.5", "--at", "4000ms", "-o", "late.png", "comment.bas"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(pixel(png_image(read_file(dir_ + "/late.png")), 160, 79),
              (std::array<int, 4>{255, 255, 255, 255}));

    result = smith({"broken.bas"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_NE(result.err.find("broken.bas: line 2, column 10: an object named 'c' is already"),
              std::string::npos)
        << result.err;
}

TEST_F(SmithPreview, HelpGoesToStandardOutput) {
    const auto result = smith({"--help"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("usage: smith preview"), std::string::npos);
}

}  // namespace
