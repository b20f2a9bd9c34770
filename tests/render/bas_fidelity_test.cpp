// Each faithful corpus drawing written as BAS (`smith svg --form bas`) and
// previewed, against librsvg's picture of the source, within the share of
// differing pixels its header allows; the cases with gradients, which BAS
// cannot show, are skipped. The comparison lives in scripts/fidelity.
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

class BasFidelity : public testing::TestWithParam<std::string> {};

TEST_P(BasFidelity, PreviewOfTheBasMatchesLibrsvg) {
    const std::string out = test_support::make_temp_dir();
    const auto result = test_support::run_process(
        {"/usr/bin/python3", SMITH_SOURCE_DIR "/scripts/fidelity", "--form", "bas", "--smith",
         SMITH_BIN, "--out", out, "--case", GetParam()},
        "");
    fs::remove_all(out);
    if (result.out.find("excepted") != std::string::npos) GTEST_SKIP() << result.out;
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BasFidelity, testing::ValuesIn(corpus_cases()),
                         [](const auto& info) { return info.param; });

}  // namespace
