// The faithful conversion as front ends run it, writing while the drawing is
// made: the same bytes and report as reading the whole drawing first.
#include "apps/common/svg_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    // The drawings; beside some lies the picture Chromium drew of them.
    for (const auto& entry : fs::directory_iterator(SMITH_SOURCE_DIR "/tests/faithful/corpus"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class WrittenAsMade
    : public testing::TestWithParam<std::tuple<std::string, smith::ShapeScriptForm>> {};

TEST_P(WrittenAsMade, MatchesTheWholeDrawingsOutputAndReport) {
    const auto& [file, form] = GetParam();
    smith::svg_conversion_mode mode;
    mode.faithful = true;
    mode.options.tolerance = 0.05;
    mode.options.scale = 3;
    const smith::faithful::faithful_drawing whole =
        smith::faithful::read_file_faithfully(file, mode.options);
    std::string expected, streamed;
    smith::write_drawing_output(whole.picture, form,
                                [&](std::string_view piece) { expected += piece; });
    const smith::svg_conversion_report report =
        smith::convert_svg(file, mode, form, [&](std::string_view piece) { streamed += piece; });
    EXPECT_EQ(streamed, expected);
    EXPECT_EQ(report.reading, whole.report);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, WrittenAsMade,
    testing::Combine(testing::ValuesIn(corpus_files()),
                     testing::Values(smith::ShapeScriptForm::script,
                                     smith::ShapeScriptForm::draw_function,
                                     smith::ShapeScriptForm::compressed_data)));

TEST(WrittenAsMade, AnUnreadableFileThrows) {
    smith::svg_conversion_mode mode;
    mode.faithful = true;
    EXPECT_THROW(smith::convert_svg(SMITH_SOURCE_DIR "/tests/faithful", mode,
                                    smith::ShapeScriptForm::script, [](std::string_view) {}),
                 smith::faithful::unreadable_document);
}

}  // namespace
