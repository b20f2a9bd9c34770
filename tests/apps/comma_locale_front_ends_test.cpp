// The front ends run under a locale that writes decimals with a comma write
// exactly what they write in the C locale. Sketchsmith switches to the user's
// locale itself, and Shapesmith's Qt application does; smith keeps the C
// locale, so it is run with locale_from_environment preloaded, as if it
// followed the user's locale too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/shapesmith/drop_handler.h"
#include "fractional_gradient.h"
#include "support/comma_locale.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

using Environment = std::vector<std::pair<std::string, std::string>>;

const Environment kCLocale = {{"LC_ALL", "C.UTF-8"}, {"LD_PRELOAD", LOCALE_FROM_ENVIRONMENT}};
const Environment kCommaLocale = {{"LC_ALL", smith::testing::comma_locale_name},
                                  {"LD_PRELOAD", LOCALE_FROM_ENVIRONMENT}};

class CommaLocaleFrontEnd : public testing::Test {
protected:
    void SetUp() override {
        // The locale must exist, or the programs would run in another one.
        ASSERT_TRUE(smith::testing::scoped_comma_locale().active())
            << smith::testing::comma_locale_name << " is missing: run scripts/install-deps";
        dir_ = make_temp_dir();
        write_file(dir_ + "/art.svg", test_drawings::kFractionalGradients);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The file a program writes at output when run with arguments args under env.
    std::string output_of(std::vector<std::string> args, const std::string& output,
                          const Environment& env) {
        args.insert(args.end(), {"-o", output});
        const test_support::ProcessResult result = run_process(args, "", env);
        EXPECT_EQ(result.exit_status, 0) << result.err;
        return read_file(output);
    }

    std::string dir_;
};

class SmithSvgUnderCommaLocale : public CommaLocaleFrontEnd,
                                 public testing::WithParamInterface<const char*> {};

TEST_P(SmithSvgUnderCommaLocale, WritesWhatTheCLocaleWrites) {
    const std::vector<std::string> args = {SMITH_BIN, "svg", "--form", GetParam(),
                                           dir_ + "/art.svg"};
    const std::string in_c = output_of(args, dir_ + "/c.txt", kCLocale);
    ASSERT_FALSE(in_c.empty());
    EXPECT_EQ(output_of(args, dir_ + "/comma.txt", kCommaLocale), in_c);
}

INSTANTIATE_TEST_SUITE_P(Forms, SmithSvgUnderCommaLocale,
                         testing::Values("script", "function", "compressed"));

class SmithFontUnderCommaLocale : public CommaLocaleFrontEnd,
                                  public testing::WithParamInterface<bool> {};

// Fractional arguments and a text full of fractional coordinates.
TEST_P(SmithFontUnderCommaLocale, WritesWhatTheCLocaleWrites) {
    std::vector<std::string> args = {
        SMITH_BIN,   "font",      "--file", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "--chars",   "AVo.,9",    "--size", "17",
        "--italic",  "0.25",      "--bold", "1.5",
        "--kerning", "--vertical"};
    if (GetParam()) args.push_back("--compressed");
    const std::string in_c = output_of(args, dir_ + "/c.txt", kCLocale);
    ASSERT_FALSE(in_c.empty());
    EXPECT_EQ(output_of(args, dir_ + "/comma.txt", kCommaLocale), in_c);
}

INSTANTIATE_TEST_SUITE_P(Forms, SmithFontUnderCommaLocale, testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "plain"; });

// Sketchsmith asks for the file on its standard input and writes art.txt.
TEST_F(CommaLocaleFrontEnd, SketchsmithWritesWhatTheCLocaleWrites) {
    auto sketchsmith = [&](const char* locale) {
        const test_support::ProcessResult result =
            run_process({SKETCHSMITH_BIN}, dir_ + "/art.svg\nn\n", {{"LC_ALL", locale}});
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_NE(result.out.find("成功了"), std::string::npos) << result.out;
        const std::string written = read_file(dir_ + "/art.txt");
        fs::remove(dir_ + "/art.txt");
        return written;
    };
    const std::string in_c = sketchsmith("C.UTF-8");
    EXPECT_NE(in_c.find("beginGradientFill"), std::string::npos);
    EXPECT_EQ(sketchsmith(smith::testing::comma_locale_name), in_c);
}

// The conversion a drop runs, on this process's locale.
class ShapesmithConversionUnderCommaLocale : public CommaLocaleFrontEnd,
                                             public testing::WithParamInterface<bool> {};

TEST_P(ShapesmithConversionUnderCommaLocale, WritesWhatTheCLocaleWrites) {
    const bool compressed = GetParam();
    ASSERT_TRUE(shapesmith::convert_file({dir_ + "/art.svg", dir_ + "/c.txt", compressed, {}}));
    {
        SMITH_USE_COMMA_LOCALE();
        ASSERT_TRUE(
            shapesmith::convert_file({dir_ + "/art.svg", dir_ + "/comma.txt", compressed, {}}));
    }
    EXPECT_EQ(read_file(dir_ + "/comma.txt"), read_file(dir_ + "/c.txt"));
}

INSTANTIATE_TEST_SUITE_P(Forms, ShapesmithConversionUnderCommaLocale, testing::Bool(),
                         [](const auto& info) { return info.param ? "compressed" : "script"; });

// The program converts a file named on its command line as a drop; its closing
// message then waits for a user, so it is stopped once the output is there.
TEST_F(CommaLocaleFrontEnd, ShapesmithWritesWhatTheCLocaleWrites) {
    auto shapesmith = [&](const char* locale) {
        const std::string output = dir_ + "/art.txt";
        EXPECT_TRUE(test_support::run_until(
            {SHAPESMITH_BIN, dir_ + "/art.svg"},
            {{"LC_ALL", locale}, {"QT_QPA_PLATFORM", "offscreen"}},
            [&] { return fs::exists(output); }, std::chrono::seconds(20)));
        const std::string written = read_file(output);
        fs::remove(output);
        return written;
    };
    const std::string in_c = shapesmith("C.UTF-8");
    EXPECT_NE(in_c.find("beginGradientFill"), std::string::npos);
    EXPECT_EQ(shapesmith(smith::testing::comma_locale_name), in_c);
}

}  // namespace
