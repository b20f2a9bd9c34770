// Each corpus drawing, painted by librsvg and by the preview of its faithful
// conversion, within the share of differing pixels its header allows; cases
// marked so also show the default conversion drawing something else. The
// same for its BAS conversion (`smith svg --form bas`), but for the cases
// with gradients, which BAS cannot show. The comparison itself lives in
// scripts/fidelity, which `make fidelity` runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpus_cases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SMITH_SOURCE_DIR "/tests/faithful/corpus"))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// scripts/fidelity on one case in one form.
test_support::ProcessResult compare_case(const std::string& form, const std::string& name) {
    const std::string out = test_support::make_temp_dir();
    const auto result = test_support::run_process(
        {"/usr/bin/python3", SMITH_SOURCE_DIR "/scripts/fidelity", "--form", form, "--smith",
         SMITH_BIN, "--out", out, "--case", name},
        "");
    fs::remove_all(out);
    return result;
}

class Fidelity : public testing::TestWithParam<std::string> {};

TEST_P(Fidelity, FaithfulPreviewMatchesLibrsvg) {
    const auto result = compare_case("faithful", GetParam());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
}

TEST_P(Fidelity, BasPreviewMatchesLibrsvg) {
    const auto result = compare_case("bas", GetParam());
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Fidelity, testing::ValuesIn(corpus_cases()),
                         [](const auto& info) { return info.param; });

}  // namespace
