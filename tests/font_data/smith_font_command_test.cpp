#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "apps/smith/commands.h"
#include "font/font_test_support.h"

namespace smith {
namespace {

using test::fixture;

class SmithFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("smith_font_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        out = dir / "out.txt";
    }

    int run(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStderr();
        const int status = font_command(static_cast<int>(argv.size()), argv.data());
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }

    // The output file without its byte-order mark, narrowed (ASCII only).
    std::string readOutput(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
        return text;
    }

    std::filesystem::path dir, out;
    std::string errors;
    const std::string dejavu = test::kDejaVuSans.string();
};

// A usage error exits 2 before anything is read or written, and its message
// names what was wrong.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* names;  ///< the message must hold this text
};

class SmithFontUsage : public SmithFontTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(SmithFontUsage, ExitsTwoAndNamesTheArgument) {
    EXPECT_EQ(run(GetParam().args), 2);
    EXPECT_NE(errors.find("usage: smith font"), std::string::npos) << errors;
    EXPECT_NE(errors.find(GetParam().names), std::string::npos) << errors;
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

const std::string kFont = test::kDejaVuSans.string();

INSTANTIATE_TEST_SUITE_P(
    Arguments, SmithFontUsage,
    ::testing::Values(
        UsageCase{"Nothing", {}, "--file and --installed"},
        UsageCase{"NoCharacters", {"--file", kFont}, "--chars and --chars-file"},
        UsageCase{"NoFont", {"--chars", "A"}, "--file and --installed"},
        UsageCase{"FileAndInstalled",
                  {"--file", kFont, "--installed", "DejaVu Sans", "--chars", "A"},
                  "--file and --installed"},
        UsageCase{"CharsAndCharsFile",
                  {"--file", kFont, "--chars", "A", "--chars-file", "x"},
                  "--chars and --chars-file"},
        UsageCase{
            "FileTwice", {"--file", kFont, "--file", kFont, "--chars", "A"}, "--file given twice"},
        UsageCase{"SizeZero", {"--file", kFont, "--chars", "A", "--size", "0"}, "'0'"},
        UsageCase{"SizeWord", {"--file", kFont, "--chars", "A", "--size", "abc"}, "'abc'"},
        UsageCase{"SizeFraction", {"--file", kFont, "--chars", "A", "--size", "14.5"}, "'14.5'"},
        UsageCase{"SizeNegative", {"--file", kFont, "--chars", "A", "--size", "-3"}, "'-3'"},
        UsageCase{"ItalicWord", {"--file", kFont, "--chars", "A", "--italic", "lean"}, "'lean'"},
        UsageCase{"BoldWithoutValue",
                  {"--file", kFont, "--chars", "A", "--bold"},
                  "--bold needs a value"},
        UsageCase{
            "HintingUnknown", {"--file", kFont, "--chars", "A", "--hinting", "light"}, "'light'"},
        UsageCase{"UnknownOption",
                  {"--file", kFont, "--chars", "A", "--wobble"},
                  "unknown option '--wobble'"},
        UsageCase{"StrayArgument",
                  {"--file", kFont, "--chars", "A", "extra.ttf"},
                  "unexpected argument 'extra.ttf'"},
        UsageCase{
            "OutputWithoutValue", {"--file", kFont, "--chars", "A", "-o"}, "-o needs a value"},
        UsageCase{"EmptyCharacters", {"--file", kFont, "--chars", ""}, "character set is empty"},
        UsageCase{"MalformedUtf8", {"--file", kFont, "--chars", "\xC3("}, "not valid UTF-8"},
        UsageCase{"MissingCharsFile",
                  {"--file", kFont, "--chars-file", "/nonexistent/c"},
                  "/nonexistent/c"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// A font that cannot be opened fails the run (exit 1) with the dialog's
// message and writes nothing.
struct LoadCase {
    const char* name;
    const char* option;
    std::string (*value)(const std::filesystem::path& dir);
};

class SmithFontLoad : public SmithFontTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SmithFontLoad, FailsWithoutWriting) {
    EXPECT_EQ(run({GetParam().option, GetParam().value(dir), "--chars", "A", "-o", out.string()}),
              1);
    EXPECT_NE(errors.find("字体"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, SmithFontLoad,
    ::testing::Values(
        LoadCase{"MissingFile", "--file",
                 [](const std::filesystem::path& dir) { return (dir / "missing.ttf").string(); }},
        LoadCase{"BitmapOnly", "--file",
                 [](const std::filesystem::path&) { return fixture("bitmap_only.bdf").string(); }},
        LoadCase{"Folder", "--file", [](const std::filesystem::path& dir) { return dir.string(); }},
        LoadCase{"NoSuchFamily", "--installed",
                 [](const std::filesystem::path&) { return std::string("No Such Family"); }}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(SmithFontTest, WritesTheGlyphsmithFile) {
    ASSERT_EQ(run({"--file", dejavu, "--chars", "AV", "--kerning", "-o", out.string()}), 0)
        << errors;
    const std::string text = readOutput(out);
    EXPECT_EQ(text.rfind("var fontData =\r\n{\r\n\tsize: 14,\r\n", 0), 0u);
    EXPECT_NE(text.find("\t\t\t'A': {x: -"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "};\r\n");
}

TEST_F(SmithFontTest, DefaultOutputIsTheStemInTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const int status = run({"--file", dejavu, "--chars", "A"});
    const int installed = run({"--installed", "DejaVu Sans", "--chars", "A", "--compressed"});
    std::filesystem::current_path(before);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(installed, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "DejaVuSans.txt"));
    EXPECT_EQ(readOutput(dir / "DejaVu Sans.txt").rfind("var compressedFontData = 'eN", 0), 0u);
}

TEST_F(SmithFontTest, ClampsLikeTheDialog) {
    auto exportWith = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--file", dejavu, "--chars", "l", "-o", out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run(args), 0) << errors;
        return readOutput(out);
    };
    EXPECT_NE(exportWith({"--size", "5000"}).find("\tsize: 1000,"), std::string::npos);
    EXPECT_EQ(exportWith({"--italic", "-9"}), exportWith({"--italic", "-5"}));
    EXPECT_NE(exportWith({"--italic", "-9"}), exportWith({}));
    EXPECT_EQ(exportWith({"--bold", "250"}), exportWith({"--bold", "100"}));
    EXPECT_EQ(exportWith({"--bold", "-1"}), exportWith({"--bold", "0"}));
}

TEST_F(SmithFontTest, VerticalNeedsVerticalMetrics) {
    ASSERT_EQ(run({"--file", test::kCantarell.string(), "--chars", "A", "--vertical", "-o",
                   out.string()}),
              0);
    EXPECT_NE(errors.find("no vertical metrics"), std::string::npos);
    EXPECT_EQ(readOutput(out).find("advanceVert"), std::string::npos);

    ASSERT_EQ(
        run({"--installed", "WenQuanYi Zen Hei", "--chars", "A", "--vertical", "-o", out.string()}),
        0);
    EXPECT_NE(readOutput(out).find("\t\tadvanceVert: "), std::string::npos);
}

TEST_F(SmithFontTest, FailedExportLeavesNoFile) {
    EXPECT_EQ(run({"--file", dejavu, "--chars", "中文\n", "-o", out.string()}), 1);
    EXPECT_NE(errors.find("no character"), std::string::npos);
    EXPECT_EQ(run({"--file", dejavu, "--chars", "A", "--size", "1000", "--compressed", "-o",
                   out.string()}),
              1);
    EXPECT_NE(errors.find("does not fit"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(SmithFontTest, FailedExportOrWriteLeavesAnEarlierFileUntouched) {
    { std::ofstream(out, std::ios::binary) << "earlier"; }
    EXPECT_EQ(run({"--file", dejavu, "--chars", "中文", "-o", out.string()}), 1);

    // A folder in the output's place cannot be replaced, not even by root.
    const std::filesystem::path taken = dir / "taken.txt";
    std::filesystem::create_directory(taken);
    EXPECT_EQ(run({"--file", dejavu, "--chars", "A", "-o", taken.string()}), 1);
    EXPECT_NE(errors.find("cannot write"), std::string::npos);

    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier");
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

TEST_F(SmithFontTest, CharsFileIsUtf8AndDashIsStandardOutput) {
    const std::filesystem::path chars = dir / "chars.txt";
    std::ofstream(chars, std::ios::binary) << "\xEF\xBB\xBF"
                                              "A\xC3\xA9\r\nA";
    ::testing::internal::CaptureStdout();
    const int status = run({"--file", dejavu, "--chars-file", chars.string(), "-o", "-",
                            "--no-indent", "--short-names"});
    const std::string bytes = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << errors;
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // gc:2 (A and é), in UTF-16LE.
    EXPECT_NE(bytes.find(std::string("g\0c\0:\0"
                                     "2\0,\0",
                                     10)),
              std::string::npos);
    EXPECT_NE(bytes.find(std::string("'\0\xE9\0'\0", 6)), std::string::npos);
}

}  // namespace
}  // namespace smith
