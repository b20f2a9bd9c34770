// Sketchsmith run in the test's own process, its console answered by a fake:
// every path of a run with the exact texts the user sees, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/sketchsmith/sketchsmith.h"
#include "fractional_gradient.h"
#include "support/comma_locale.h"
#include "support/process.h"
#include "triangle.h"

namespace {

namespace fs = std::filesystem;
using test_drawings::kTriangleFunction;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::write_file;

// Records what the program asks of the console, answering with a chosen file
// and a yes or no.
class FakeConsole : public platform::ConsoleUi {
public:
    FakeConsole(std::string chosen, bool yes) : chosen_(std::move(chosen)), yes_(yes) {}

    void print_line(const std::string& text) override { said.push_back("print " + text); }
    std::string choose_open_file(const platform::OpenFileRequest& r) override {
        said.push_back("choose " + r.title + " | " + r.filter_description + " | " +
                       r.filter_pattern);
        return chosen_;
    }
    bool ask_yes_no(const std::string& caption, const std::string& text) override {
        said.push_back("ask " + caption + " | " + text);
        return yes_;
    }
    void pause() override { said.push_back("pause"); }
    void open_in_editor(const std::string& path) override { said.push_back("open " + path); }

    std::vector<std::string> said;

private:
    std::string chosen_;
    bool yes_;
};

const char* const kRule =
    "print -------------------------------------------------------------------------------";

// The banner and the question for a file: what every run says first.
std::vector<std::string> opening() {
    return {kRule, "print - Sketchsmith v1.0 (2013/02/14)",
            "print - 把 SVG 矢量图转换成 Biliscript 的 drawShape 函数", kRule,
            "choose 选择你需要转换的矢量图片文件 | "
            "可缩放矢量图形 (Scalable Vector Graphics, *.SVG) | *.svg"};
}

std::vector<std::string> opening_then(std::initializer_list<std::string> rest) {
    std::vector<std::string> said = opening();
    said.insert(said.end(), rest);
    return said;
}

class SketchsmithConsole : public testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { fs::remove_all(dir_); }

    // One run choosing chosen and answering yes or no; the exit status is checked.
    std::vector<std::string> run(const std::string& chosen, bool yes = false) {
        FakeConsole console(chosen, yes);
        EXPECT_EQ(sketchsmith::run(console), 0);
        return console.said;
    }

    std::size_t files_in_dir() const {
        return std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    }

    std::string dir_;
};

TEST_F(SketchsmithConsole, CancellingEndsAfterTheQuestion) {
    EXPECT_EQ(run(""), opening());
    EXPECT_EQ(files_in_dir(), 0u);
}

TEST_F(SketchsmithConsole, SuccessAsksAndNoLeavesTheEditorClosed) {
    write_file(dir_ + "/logo.svg", test_drawings::kTriangle);
    write_file(dir_ + "/logo.txt", "an older result");

    EXPECT_EQ(run(dir_ + "/logo.svg", false), opening_then({"ask 信息 | 成功了！结果存放在：'" +
                                                            dir_ + "/logo.txt'\n是否立即打开？"}));
    EXPECT_EQ(read_file(dir_ + "/logo.txt"), kTriangleFunction);
}

TEST_F(SketchsmithConsole, SuccessAndYesOpensTheResult) {
    write_file(dir_ + "/logo.final.svg", test_drawings::kTriangle);

    EXPECT_EQ(run(dir_ + "/logo.final.svg", true),
              opening_then(
                  {"ask 信息 | 成功了！结果存放在：'" + dir_ + "/logo.final.txt'\n是否立即打开？",
                   "open " + dir_ + "/logo.final.txt"}));
    EXPECT_EQ(read_file(dir_ + "/logo.final.txt"), kTriangleFunction);
}

// A file named on the command line is the answer: the banner, then the run
// goes on as after the question.
TEST_F(SketchsmithConsole, ANamedFileSkipsOnlyTheQuestion) {
    write_file(dir_ + "/logo.svg", test_drawings::kTriangle);
    sketchsmith::run_options options;
    options.input = dir_ + "/logo.svg";
    FakeConsole console("never asked", true);

    EXPECT_EQ(sketchsmith::run(console, options), 0);

    std::vector<std::string> expected = opening();
    expected.back() = "ask 信息 | 成功了！结果存放在：'" + dir_ + "/logo.txt'\n是否立即打开？";
    expected.push_back("open " + dir_ + "/logo.txt");
    EXPECT_EQ(console.said, expected);
    EXPECT_EQ(read_file(dir_ + "/logo.txt"), kTriangleFunction);
}

// A file that cannot be opened and one that is not a drawing fail alike,
// without the reader's own message and without an output file.
class SketchsmithReadFailure : public SketchsmithConsole,
                               public testing::WithParamInterface<const char*> {};

TEST_P(SketchsmithReadFailure, ReportsAndPauses) {
    write_file(dir_ + "/broken.svg", "<svg><g></svg>");
    EXPECT_EQ(run(dir_ + "/" + GetParam()),
              opening_then({"print 悲剧了！无法正确解析矢量图！", "pause"}));
    EXPECT_EQ(files_in_dir(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SketchsmithReadFailure,
                         testing::Values("broken.svg", "missing.svg"), [](const auto& info) {
                             return std::string(info.param).substr(0, std::strlen(info.param) - 4);
                         });

TEST_F(SketchsmithConsole, WriteFailureReportsAndPausesWithoutAsking) {
    // A folder in the output's place cannot be replaced by a file, even by root.
    write_file(dir_ + "/logo.svg", test_drawings::kTriangle);
    fs::create_directory(dir_ + "/logo.txt");

    EXPECT_EQ(run(dir_ + "/logo.svg", true), opening_then({"print 悲剧了！转换失败了！", "pause"}));
    EXPECT_TRUE(fs::is_empty(dir_ + "/logo.txt"));
    EXPECT_EQ(files_in_dir(), 2u);  // no temporary file left behind
}

// Sketchsmith switches to the user's locale before anything else; numbers
// read from the drawing must not follow it.
TEST_F(SketchsmithConsole, CommaLocaleWritesWhatTheCLocaleWrites) {
    write_file(dir_ + "/c.svg", test_drawings::kFractionalGradients);
    write_file(dir_ + "/comma.svg", test_drawings::kFractionalGradients);
    run(dir_ + "/c.svg");
    {
        SMITH_USE_COMMA_LOCALE();
        run(dir_ + "/comma.svg");
    }
    const std::string in_c = read_file(dir_ + "/c.txt");
    EXPECT_NE(in_c.find("beginGradientFill"), std::string::npos);
    EXPECT_NE(in_c.find("lineGradientStyle"), std::string::npos);
    EXPECT_EQ(read_file(dir_ + "/comma.txt"), in_c);
}

}  // namespace
