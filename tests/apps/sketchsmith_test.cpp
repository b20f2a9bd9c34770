// Sketchsmith driven as a user drives it: through its standard input.
#include <gtest/gtest.h>

#include <filesystem>

#include "apps/sketchsmith/sketchsmith.h"
#include "support/process.h"
#include "triangle.h"

namespace {

using test_drawings::kTriangle;
using test_drawings::kTriangleFunction;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

const char* const kBanner =
    "-------------------------------------------------------------------------------\n"
    "- Sketchsmith v1.0 (2013/02/14)\n";

class SketchsmithRun : public testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    test_support::ProcessResult run(const std::string& input,
                                    std::vector<std::pair<std::string, std::string>> env = {}) {
        env.emplace_back("LC_ALL", "C.UTF-8");
        return run_process({SKETCHSMITH_BIN}, input, env);
    }

    std::string dir_;
};

TEST_F(SketchsmithRun, WritesTheFunctionBesideTheInputAndAnswersNo) {
    const std::string svg = dir_ + "/tri angle.svg";
    write_file(svg, kTriangle);
    write_file(dir_ + "/tri angle.txt", "an older result");

    const auto result = run(svg + "\nn\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/tri angle.txt"), kTriangleFunction);
    EXPECT_NE(result.out.find(kBanner), std::string::npos);
    EXPECT_NE(result.out.find("成功了！结果存放在：'" + dir_ + "/tri angle.txt'\n是否立即打开？"),
              std::string::npos);
}

TEST_F(SketchsmithRun, YesOpensTheResultInTheEditorWithoutAShell) {
    const std::string svg = dir_ + "/a b;$(x).svg";
    write_file(svg, kTriangle);
    const std::string editor = dir_ + "/editor";
    write_file(editor, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);

    const auto result = run(svg + "\ny\n", {{"VISUAL", editor}});

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/opened"), dir_ + "/a b;$(x).txt");
}

TEST_F(SketchsmithRun, CancellingEndsAfterTheBannerWithoutAPause) {
    const auto result = run("\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.find("按回车键继续"), std::string::npos);
    EXPECT_EQ(result.out.find("悲剧了"), std::string::npos);
}

TEST_F(SketchsmithRun, BrokenSvgReportsAParseFailureAndPauses) {
    const std::string svg = dir_ + "/broken.svg";
    write_file(svg, "<svg><g></svg>");

    const auto result = run(svg + "\n\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("悲剧了！无法正确解析矢量图！\n按回车键继续"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/broken.txt"));
}

TEST_F(SketchsmithRun, UnwritableOutputReportsAConversionFailure) {
    // A folder in the output's place cannot be replaced by a file, even by root.
    const std::string svg = dir_ + "/logo.svg";
    write_file(svg, kTriangle);
    std::filesystem::create_directory(dir_ + "/logo.txt");

    const auto result = run(svg + "\n\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("悲剧了！转换失败了！\n按回车键继续"), std::string::npos);
    EXPECT_EQ(result.out.find("成功了"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/logo.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              2);  // no temporary file left behind
}

TEST_F(SketchsmithRun, DrawingWithoutPathsGivesAnEmptyFunction) {
    const std::string svg = dir_ + "/empty.svg";
    write_file(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>x</title></svg>");

    EXPECT_EQ(run(svg + "\nn\n").exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/empty.txt"),
              "function drawShape(g)\r\n{\r\n}\r\nvar shape = $.createShape({});\r\n"
              "drawShape(shape.graphics);\r\n");
}

}  // namespace
