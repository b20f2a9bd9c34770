// Every output of examples/, as scripts/run-examples makes it with smith,
// compared byte for byte with the kept file in examples/golden/, a folder laid
// out like the out/ folder the script writes. With SMITH_UPDATE_GOLDEN=1 the
// tests write this build's outputs there instead; review that diff like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;
using test_support::make_temp_dir;
using test_support::read_file;
using test_support::run_process;
using test_support::write_file;

const fs::path kExamples = fs::path(SMITH_SOURCE_DIR) / "examples";
const fs::path kGolden = kExamples / "golden";
const char* const kSampleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSampleLine = "AVToday";

struct GoldenCase {
    std::string kept;               ///< the kept file, relative to examples/golden
    std::vector<std::string> args;  ///< smith's arguments, before -o
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.kept;
}

std::vector<fs::path> example_drawings() {
    std::vector<fs::path> drawings;
    for (const fs::directory_entry& e : fs::directory_iterator(kExamples))
        if (e.path().extension() == ".svg") drawings.push_back(e.path());
    std::sort(drawings.begin(), drawings.end());
    return drawings;
}

// The commands of scripts/run-examples, one output each.
std::vector<GoldenCase> golden_cases() {
    std::vector<GoldenCase> cases;
    for (const char* form : {"script", "function", "compressed", "bas"})
        for (const fs::path& drawing : example_drawings())
            cases.push_back({std::string(form) + "/" + drawing.stem().string() + ".txt",
                             {"svg", "--form", form, drawing.string()}});
    for (const char* form : {"script", "function", "compressed"})
        for (const fs::path& drawing : example_drawings())
            cases.push_back(
                {"faithful/" + std::string(form) + "/" + drawing.stem().string() + ".txt",
                 {"svg", "--faithful", "--size", "640x360", "--form", form, drawing.string()}});
    const std::vector<std::string> sample = {"font",
                                             "--file",
                                             kSampleFont,
                                             "--chars-file",
                                             (kExamples / "font_sample_chars.txt").string(),
                                             "--kerning"};
    cases.push_back({"font/DejaVuSans.txt", sample});
    cases.push_back({"font/DejaVuSans.compressed.txt", sample});
    cases.back().args.push_back("--compressed");
    cases.push_back({"bas/DejaVuSans.txt",
                     {"font", "--file", kSampleFont, "--form", "bas", "--text", kSampleLine,
                      "--size", "40", "--kerning"}});
    return cases;
}

bool update_requested() {
    const char* value = std::getenv("SMITH_UPDATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

// Where two outputs part, with a little of each around it, so a failure reads
// without dumping a whole font.
std::string first_difference(const std::string& kept, const std::string& made) {
    const std::size_t at =
        std::mismatch(kept.begin(), kept.begin() + std::min(kept.size(), made.size()), made.begin())
            .first -
        kept.begin();
    const std::size_t line = std::count(kept.begin(), kept.begin() + at, '\n') + 1;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "they part at byte " + std::to_string(at) + " (line " + std::to_string(line) + ") of " +
           std::to_string(kept.size()) + " and " + std::to_string(made.size()) +
           " bytes\n  kept: " + testing::PrintToString(kept.substr(from, 80)) +
           "\n  made: " + testing::PrintToString(made.substr(from, 80));
}

class GoldenExample : public testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override { fs::remove_all(dir_); }

    std::string dir_;
};

TEST_P(GoldenExample, OutputEqualsTheKeptFile) {
    const GoldenCase& c = GetParam();
    std::vector<std::string> argv = {SMITH_BIN};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const std::string output = dir_ + "/output.txt";
    argv.insert(argv.end(), {"-o", output});
    const test_support::ProcessResult result = run_process(argv, "");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::string made = read_file(output);
    ASSERT_FALSE(made.empty());

    const fs::path kept = kGolden / c.kept;
    if (update_requested()) {
        fs::create_directories(kept.parent_path());
        write_file(kept.string(), made);
        return;
    }
    ASSERT_TRUE(fs::exists(kept)) << kept << " is missing: run with SMITH_UPDATE_GOLDEN=1";
    const std::string expected = read_file(kept.string());
    if (made != expected)
        ADD_FAILURE() << "the output differs from examples/golden/" << c.kept << ": "
                      << first_difference(expected, made)
                      << "\nIf the change is meant, rewrite it with SMITH_UPDATE_GOLDEN=1 and "
                         "review the diff.";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, GoldenExample, testing::ValuesIn(golden_cases()),
    [](const testing::TestParamInfo<GoldenCase>& info) {
        std::string name = info.param.kept.substr(0, info.param.kept.size() - std::strlen(".txt"));
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// A kept file that no command makes any more (an example renamed or removed)
// would silently stop being checked.
TEST(GoldenFolder, EveryKeptFileHasItsCommand) {
    std::vector<std::string> made;
    for (const GoldenCase& c : golden_cases()) made.push_back(c.kept);
    std::error_code none_yet;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kGolden, none_yet)) {
        if (!e.is_regular_file()) continue;
        const std::string kept = fs::relative(e.path(), kGolden).generic_string();
        EXPECT_NE(std::find(made.begin(), made.end(), kept), made.end())
            << "examples/golden/" << kept << " is made by no command: remove it";
    }
}

}  // namespace
