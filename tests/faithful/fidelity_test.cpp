// Each corpus drawing, painted by librsvg and by the preview of its faithful
// conversion, within the share of differing pixels its header allows; cases
// marked so also show the default conversion drawing something else. The
// comparison itself lives in scripts/fidelity, which `make fidelity` runs.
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

class Fidelity : public testing::TestWithParam<std::string> {};

TEST_P(Fidelity, FaithfulPreviewMatchesLibrsvg) {
    const std::string out = test_support::make_temp_dir();
    const auto result =
        test_support::run_process({"/usr/bin/python3", SMITH_SOURCE_DIR "/scripts/fidelity",
                                   "--smith", SMITH_BIN, "--out", out, "--case", GetParam()},
                                  "");
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    fs::remove_all(out);
}

INSTANTIATE_TEST_SUITE_P(Corpus, Fidelity, testing::ValuesIn(corpus_cases()),
                         [](const auto& info) { return info.param; });

}  // namespace
