// The result panel's settings mean what the command line's options mean: each
// setting becomes the placement that smith's own option parser makes of the
// same options, on the same base. The preview shows the comment once faded in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/common/bas_result.h"
#include "apps/smith/bas_options.h"

namespace {

using platform::BasSettings;

// The placement smith svg --form bas makes of options, on base.
smith::bas::bas_placement parsed(const std::vector<std::string>& options,
                                 smith::bas::bas_placement base) {
    std::size_t max_size = 0;
    for (std::size_t i = 0; i + 1 < options.size(); i += 2)
        EXPECT_TRUE(smith::parse_bas_value(options[i], options[i + 1], base, max_size))
            << options[i];
    return base;
}

struct SettingsCase {
    const char* name;
    BasSettings settings;
    std::vector<std::string> options;
};

class BasSettingsAsOptions : public testing::TestWithParam<SettingsCase> {};

TEST_P(BasSettingsAsOptions, PlaceAsTheCommandLineDoes) {
    const SettingsCase& c = GetParam();
    EXPECT_EQ(smith::placed_by(c.settings, {}), parsed(c.options, {}));
    // Glyphsmith's base: the line at its size, named "line".
    smith::bas::bas_placement line;
    line.name = "line";
    line.drawn_size = true;
    EXPECT_EQ(smith::placed_by(c.settings, line), parsed(c.options, line));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BasSettingsAsOptions,
    testing::Values(
        SettingsCase{"ByDefault", {}, {}},
        // The corner and width are kept while the default is on, and unused.
        SettingsCase{"ByDefaultKeepsNoPlace", {true, 5, 10, 20, 0, 0, 0}, {}},
        SettingsCase{
            "Placed", {false, 5, 10, 20, 0, 0, 0}, {"--x", "5%", "--y", "10%", "--width", "20%"}},
        SettingsCase{"OffTheStage",
                     {false, -50, 95.5, 300, 0, 0, 0},
                     {"--x", "-50%", "--y", "95.5%", "--width", "300%"}},
        SettingsCase{"FadeInAlone", {true, 25, 25, 50, 0.5, 0, 0}, {"--fade-in", "0.5"}},
        SettingsCase{
            "StartAndFadeOut", {true, 25, 25, 50, 0, 1, 2}, {"--start", "2", "--fade-out", "1"}},
        SettingsCase{"Everything",
                     {false, 0, 0, 100, 1, 2, 3},
                     {"--x", "0%", "--y", "0%", "--width", "100%", "--fade-in", "1", "--fade-out",
                      "2", "--start", "3"}}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// A square path filling the stage's middle third.
const char* const kSquare =
    "def path s {d = \"M0 0 L10 0 L10 10 L0 10 Z\" viewBox = \"0 0 10 10\" width = 33.3% "
    "x = 33.3% y = 33.3% fillColor = 0xff0000}\n";

int painted(const platform::RgbaPicture& preview) {
    int count = 0;
    for (std::size_t i = 3; i < preview.pixels.size(); i += 4) count += preview.pixels[i] != 0;
    return count;
}

TEST(BasResult, HoldsTheFileAndItsPreviewOnTheStage) {
    const platform::BasResult result = smith::bas_result("/art/s.txt", kSquare, "n", {});
    EXPECT_EQ(result.path, "/art/s.txt");
    EXPECT_EQ(result.text, kSquare);
    EXPECT_EQ(result.not_converted, "n");
    EXPECT_EQ(result.preview.width, platform::bas_preview_width);
    EXPECT_EQ(result.preview.height, platform::bas_preview_height);
    EXPECT_GT(painted(result.preview), platform::bas_preview_width * 20);
}

// Text the preview cannot read still fills the panel, on an empty stage.
TEST(BasResult, AnUnreadableTextHasNoPreview) {
    const platform::BasResult result = smith::bas_result("/art/x.txt", "def button b {}", "", {});
    EXPECT_EQ(result.text, "def button b {}");
    EXPECT_EQ(result.preview.width, 0);
    EXPECT_TRUE(result.preview.pixels.empty());
}

}  // namespace
