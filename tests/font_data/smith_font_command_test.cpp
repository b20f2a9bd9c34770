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

TEST_F(SmithFontTest, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--file", dejavu},
        {"--chars", "A"},
        {"--file", dejavu, "--installed", "DejaVu Sans", "--chars", "A"},
        {"--file", dejavu, "--chars", "A", "--chars-file", "x"},
        {"--file", dejavu, "--chars", "A", "--size", "0"},
        {"--file", dejavu, "--chars", "A", "--size", "abc"},
        {"--file", dejavu, "--chars", "A", "--size", "14.5"},
        {"--file", dejavu, "--chars", "A", "--size", "-3"},
        {"--file", dejavu, "--chars", "A", "--italic", "lean"},
        {"--file", dejavu, "--chars", "A", "--hinting", "light"},
        {"--file", dejavu, "--chars", "A", "--wobble"},
        {"--file", dejavu, "--chars", "A", "-o"},
        {"--file", dejavu, "--chars", ""},
        {"--file", dejavu, "--chars", "\xC3("},
        {"--file", dejavu, "--chars-file", (std::filesystem::path("/nonexistent") / "c").string()},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(run(args), 2) << joined;
        EXPECT_NE(errors.find("usage:"), std::string::npos) << joined;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(SmithFontTest, FontThatDoesNotLoad) {
    const std::vector<std::vector<std::string>> cases = {
        {"--file", (dir / "missing.ttf").string()},
        {"--file", fixture("bitmap_only.bdf").string()},
        {"--file", dir.string()},
        {"--installed", "No Such Family"},
    };
    for (auto args : cases) {
        args.insert(args.end(), {"--chars", "A", "-o", out.string()});
        EXPECT_EQ(run(args), 1) << args[1];
        EXPECT_NE(errors.find("字体"), std::string::npos) << errors;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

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
