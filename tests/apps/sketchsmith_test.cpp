// Sketchsmith driven as a user drives it: through its standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/common/svg_conversion.h"
#include "apps/sketchsmith/sketchsmith.h"
#include "support/process.h"
#include "triangle.h"

namespace {

// Runs the built sketchsmith program as a child process, answers its questions through standard
// input, and judges it by exit status, output streams and the files it leaves. The input text must
// hold one line per question in the order asked: the path, unless a file is named as an argument,
// then yes or no to opening the result, or an empty line for the pause after a failure. Failed
// conversions still exit with 0 and are reported on standard output, while usage errors exit with
// 2 and write to standard error. Each test works in its own temporary folder.
constexpr const char* kUsage = "usage: sketchsmith [--faithful] [--language TAG] [FILE.svg]\n";

using test_drawings::kTriangle;
using test_drawings::kTriangleFunction;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

// Just the start of the banner. Finding it shows that the program got past its arguments, since
// help and usage errors must appear without it.
const char* const kBanner =
    "-------------------------------------------------------------------------------\n"
    "- Sketchsmith v1.0 (2013/02/14)\n";

class SketchsmithRun : public testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    test_support::ProcessResult run(const std::string& input,
                                    std::vector<std::pair<std::string, std::string>> env = {}) {
        // Without arguments the program has to ask for the file, so the first line of input is the
        // path.
        return run_with({}, input, std::move(env));
    }

    // A run with arguments after the program's name.
    test_support::ProcessResult run_with(
        const std::vector<std::string>& arguments, const std::string& input,
        std::vector<std::pair<std::string, std::string>> env = {}) {
        std::vector<std::string> argv{SKETCHSMITH_BIN};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // Sets the locale whatever the machine uses, so the Chinese messages come out as the UTF-8
        // bytes the tests search for. env is a copy, so the caller's list is not changed.
        env.emplace_back("LC_ALL", "C.UTF-8");
        return run_process(argv, input, env);
    }

    std::string dir_;
};

TEST_F(SketchsmithRun, WritesTheFunctionBesideTheInputAndAnswersNo) {
    // The space in the name shows that the whole input line is taken as the path, not just its
    // first word.
    const std::string svg = dir_ + "/tri angle.svg";
    write_file(svg, kTriangle);
    // Must be gone afterwards: the comparison below is with the whole file, so appending to the
    // old text would fail.
    write_file(dir_ + "/tri angle.txt", "an older result");

    const auto result = run(svg + "\nn\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/tri angle.txt"), kTriangleFunction);
    EXPECT_NE(result.out.find(kBanner), std::string::npos);
    EXPECT_NE(result.out.find("成功了！结果存放在：'" + dir_ + "/tri angle.txt'\n是否立即打开？"),
              std::string::npos);
}

TEST_F(SketchsmithRun, YesOpensTheResultInTheEditorWithoutAShell) {
    // A shell would split this name at the space and the semicolon and try to run x. The exact
    // path reaches the editor only if it is passed as one argument.
    const std::string svg = dir_ + "/a b;$(x).svg";
    write_file(svg, kTriangle);
    const std::string editor = dir_ + "/editor";
    // The editor is a small script that writes its first argument to "opened" in its own folder,
    // which it finds from $0.
    write_file(editor, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    // The program can start the script only if its owner may execute it.
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);

    const auto result = run(svg + "\ny\n", {{"VISUAL", editor}});

    EXPECT_EQ(result.exit_status, 0);
    // Read right after the program exits, so the check depends on the editor having finished by
    // then.
    EXPECT_EQ(read_file(dir_ + "/opened"), dir_ + "/a b;$(x).txt");
}

TEST_F(SketchsmithRun, CancellingEndsAfterTheBannerWithoutAPause) {
    // An empty line in answer to the file question cancels. Nothing follows it, so a pause would
    // find no input left.
    const auto result = run("\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.find("按回车键继续"), std::string::npos);
    EXPECT_EQ(result.out.find("悲剧了"), std::string::npos);
}

TEST_F(SketchsmithRun, BrokenSvgReportsAParseFailureAndPauses) {
    const std::string svg = dir_ + "/broken.svg";
    // The g element is still open when svg closes, so the text is not well-formed XML.
    write_file(svg, "<svg><g></svg>");

    // The first newline ends the path; the second answers the pause.
    const auto result = run(svg + "\n\n");

    EXPECT_EQ(result.exit_status, 0);
    // A single search covers the message and the prompt, so nothing may be printed between them,
    // such as the reader's own error text.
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
    // The two entries are logo.svg and the folder logo.txt; the iterator does not descend into
    // folders.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              2);  // no temporary file left behind
}

TEST_F(SketchsmithRun, DrawingWithoutPathsGivesAnEmptyFunction) {
    const std::string svg = dir_ + "/empty.svg";
    write_file(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>x</title></svg>");

    EXPECT_EQ(run(svg + "\nn\n").exit_status, 0);
    // A drawing with nothing to draw counts as a success: the function has an empty body, but the
    // shape is still created and passed to it. Lines end in CR LF.
    EXPECT_EQ(read_file(dir_ + "/empty.txt"),
              "function drawShape(g)\r\n{\r\n}\r\nvar shape = $.createShape({});\r\n"
              "drawShape(shape.graphics);\r\n");
}

// The open-file question of the console: its title.
const char* const kFileQuestion = "选择你需要转换的矢量图片文件";

TEST_F(SketchsmithRun, AFileNamedOnTheCommandLineIsConvertedWithoutTheFileQuestion) {
    const std::string svg = dir_ + "/tri angle.svg";
    write_file(svg, kTriangle);

    // The only input line answers the question about opening the result. If the program still
    // asked for a file, it would take "n" as the path.
    const auto result = run_with({svg}, "n\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/tri angle.txt"), kTriangleFunction);
    // The match must be at position 0, so the banner is the first thing printed.
    EXPECT_EQ(result.out.rfind(kBanner, 0), 0u) << result.out;
    EXPECT_EQ(result.out.find(kFileQuestion), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("成功了！结果存放在：'" + dir_ + "/tri angle.txt'\n是否立即打开？"),
              std::string::npos);
}

// After "--" a name that starts with a hyphen is a file.
TEST_F(SketchsmithRun, AFileAfterTheEndOfOptionsMayStartWithAHyphen) {
    write_file(dir_ + "/-logo.svg", kTriangle);

    // Calls run_process directly because its last argument sets the working folder. The name has
    // to be given bare: with the folder in front it would start with a slash, not a hyphen.
    const auto result =
        run_process({SKETCHSMITH_BIN, "--", "-logo.svg"}, "n\n", {{"LC_ALL", "C.UTF-8"}}, dir_);

    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(read_file(dir_ + "/-logo.txt"), kTriangleFunction);
}

TEST_F(SketchsmithRun, AMissingFileOnTheCommandLineIsAParseFailure) {
    // The newline answers the pause, which follows here just as it does for a path typed at the
    // question.
    const auto result = run_with({dir_ + "/missing.svg"}, "\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_NE(result.out.find("悲剧了！无法正确解析矢量图！\n按回车键继续"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing.txt"));
}

// --faithful draws what the SVG shows, and says what it cannot.
TEST_F(SketchsmithRun, FaithfulConvertsAsABrowserDrawsAndSaysWhatItLeavesOut) {
    const std::string svg = dir_ + "/scaled.svg";
    write_file(svg,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">"
               "<g transform=\"scale(2)\"><rect width=\"5\" height=\"5\" fill=\"red\"/>"
               "<image href=\"a.png\" width=\"1\" height=\"1\"/></g></svg>");
    // Converts the same file inside the test to get the expected bytes for either mode. The
    // callback appends, as the output may arrive in several pieces.
    const auto function_file = [&svg](bool faithful) {
        smith::svg_conversion_mode mode;
        mode.faithful = faithful;
        std::string bytes;
        smith::convert_svg(svg, mode, smith::ShapeScriptForm::draw_function,
                           [&bytes](std::string_view piece) { bytes += piece; });
        return bytes;
    };

    const auto result = run_with({"--faithful", svg}, "n\n");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(read_file(dir_ + "/scaled.txt"), function_file(true));
    EXPECT_NE(function_file(true), function_file(false));  // the scale is applied
    // The leading newline requires the notice to stand on a line of its own that begins with the
    // path.
    EXPECT_NE(result.out.find("\n" + svg + ": not converted: 1 image\n"), std::string::npos)
        << result.out;
}

// --language sets the language systemLanguage is matched against.
TEST_F(SketchsmithRun, LanguageChoosesTheSwitchBranch) {
    const std::string svg = dir_ + "/switch.svg";
    // A switch draws its first child whose conditions hold. "zh" matches the tag "zh-CN" because
    // the tag continues with a hyphen; the blue rect has no condition and so catches every other
    // language.
    write_file(svg,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><switch>"
               "<rect systemLanguage=\"zh\" width=\"5\" height=\"5\" fill=\"red\"/>"
               "<rect width=\"5\" height=\"5\" fill=\"blue\"/></switch></svg>");

    ASSERT_EQ(run_with({"--faithful", "--language", "zh-CN", svg}, "n\n").exit_status, 0);
    // Has to be read before the next run, which writes to the same file.
    const std::string chinese = read_file(dir_ + "/switch.txt");
    ASSERT_EQ(run_with({"--faithful", svg}, "n\n").exit_status, 0);
    const std::string english = read_file(dir_ + "/switch.txt");

    EXPECT_NE(chinese.find("0xff0000"), std::string::npos) << chinese;
    // Without --language the zh branch does not match, so the blue fallback is drawn.
    EXPECT_NE(english.find("0x0000ff"), std::string::npos) << english;
}

// Help asks nothing and converts nothing.
class SketchsmithHelp : public SketchsmithRun, public testing::WithParamInterface<const char*> {};

TEST_P(SketchsmithHelp, PrintsTheUsageAndExitsWithZero) {
    // Help is placed between a valid option and a file name to show that it takes precedence over
    // both. The input is empty, so a question could not be answered.
    const auto result = run_with({"--faithful", GetParam(), "x.svg"}, "");

    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out.rfind(kUsage, 0), 0u) << result.out;
    EXPECT_NE(result.out.find("--faithful"), std::string::npos);
    EXPECT_EQ(result.out.find(kBanner), std::string::npos);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Options, SketchsmithHelp, testing::Values("--help", "-h"),
                         [](const auto& info) {
                             // The second character tells the two apart: '-' in "--help" gives
                             // Long, 'h' in "-h" gives Short. The options cannot serve as test
                             // names themselves, as googletest does not accept hyphens there.
                             return std::string(info.param[1] == '-' ? "Long" : "Short");
                         });

// The message leaves out the program's name, which the test adds. The temporary folder is unknown
// when the table is built, so "DIR" marks where it belongs.
struct UsageErrorCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;  ///< the first line on standard error
};

class SketchsmithUsageError : public SketchsmithRun,
                              public testing::WithParamInterface<UsageErrorCase> {};

// A usage error names the argument, shows the usage, and neither asks nor
// converts.
TEST_P(SketchsmithUsageError, NamesTheArgumentAndExitsWithTwo) {
    write_file(dir_ + "/a.svg", kTriangle);
    std::vector<std::string> arguments;
    // Arguments ending in .svg are placed in the temporary folder; options and their values pass
    // through unchanged.
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument.ends_with(".svg") ? dir_ + "/" + argument : argument);

    // The answers on standard input should stay unused: the empty standard output below shows that
    // neither the banner nor a question was printed.
    const auto result = run_with(arguments, "a.svg\nn\n");

    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    std::string message = GetParam().message;
    if (const std::size_t at = message.find("DIR"); at != std::string::npos)
        message.replace(at, 3, dir_);
    // Fixes the order on standard error: the message with the program's name first, then the usage
    // with nothing in between.
    EXPECT_EQ(result.err.rfind("sketchsmith: " + message + "\n" + kUsage, 0), 0u) << result.err;
    EXPECT_NE(result.err.find("Try 'sketchsmith --help'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/a.txt"));
}

// The language cases fail for three reasons: no --faithful beside it, no value after it, and a
// value containing a space. In the two-file case the second name is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SketchsmithUsageError,
    testing::Values(
        UsageErrorCase{"UnknownLongOption", {"--x"}, "unknown option '--x'"},
        UsageErrorCase{"UnknownShortOption", {"-f", "a.svg"}, "unknown option '-f'"},
        // A value is not part of --faithful.
        UsageErrorCase{"FaithfulWithAValue", {"--faithful=1"}, "unknown option '--faithful=1'"},
        // Options are read before anything is converted.
        UsageErrorCase{"UnknownOptionAfterTheFile", {"a.svg", "--x"}, "unknown option '--x'"},
        UsageErrorCase{"TwoFiles", {"a.svg", "b.svg"}, "one file at a time, not 'DIR/b.svg' too"},
        UsageErrorCase{"LanguageWithoutFaithful",
                       {"--language", "zh", "a.svg"},
                       "--language needs --faithful"},
        UsageErrorCase{
            "LanguageWithoutATag", {"--faithful", "--language"}, "--language needs a value"},
        UsageErrorCase{"LanguageNotATag",
                       {"--faithful", "--language", "zh CN", "a.svg"},
                       "--language cannot take 'zh CN'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
