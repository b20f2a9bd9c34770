// Where the writer puts a drawing on the player's stage, and the animation
// it writes on the parent: the default that fits a 16:9 stage, the sizes
// and places the options give, and the one `then` chain, read back and
// played by the preview's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "bas/bas_writer.h"
#include "render/bas_picture.h"
#include "render/bas_reader.h"
#include "render/preview.h"

namespace smith::bas {
namespace {

// A filled rectangle from (0, 0) to (width, height) pixels: its view box.
drawing rectangle(double width, double height) {
    drawn_path p;
    p.outline.move_to(0, 0);
    p.outline.line_to(width, 0);
    p.outline.line_to(width, height);
    p.outline.line_to(0, height);
    p.fill.kind = drawn_paint::solid;
    p.fill.colour = agg::rgba8(255, 0, 0, 255);
    drawing picture;
    picture.paths.push_back(p);
    return picture;
}

// "40%" or "128" as an option gives it.
std::optional<bas_length> length(const char* text) {
    if (!text) return std::nullopt;
    std::string s = text;
    const bool percent = s.ends_with('%');
    if (percent) s.pop_back();
    return bas_length{std::stod(s), percent};
}

struct placement_case {
    const char* name;
    double width, height;  // the drawing's view box, pixels
    const char *x, *y, *placed_width, *placed_height;
    bool drawn_size;
    const char* parent;  // the parent's properties after content
    const char* child;   // the child's width
};

class StagePlacement : public testing::TestWithParam<placement_case> {};

TEST_P(StagePlacement, PlacesTheParentAndSizesTheChildren) {
    const placement_case& c = GetParam();
    bas_placement placement;
    placement.x = length(c.x);
    placement.y = length(c.y);
    placement.width = length(c.placed_width);
    placement.height = length(c.placed_height);
    placement.drawn_size = c.drawn_size;
    bas_report report;
    const std::string bas = write_bas(rectangle(c.width, c.height), placement, report);
    EXPECT_NE(bas.find(std::string("def text drawing {content=\" \"") + c.parent + "}\n"),
              std::string::npos)
        << bas;
    const std::regex child(" width=(\\S+) fillColor");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bas, m, child)) << bas;
    EXPECT_EQ(m[1], c.child);
    // The children sit at the parent's origin.
    EXPECT_EQ(bas.substr(bas.find("def path")).find(" x="), std::string::npos) << bas;
    EXPECT_EQ(bas.substr(bas.find("def path")).find(" y="), std::string::npos) << bas;
}

INSTANTIATE_TEST_SUITE_P(Cases, StagePlacement,
                         testing::Values(
                             // By default as large as fits a 16:9 stage, centred.
                             placement_case{"WiderThanTheStage", 320, 90, nullptr, nullptr, nullptr,
                                            nullptr, false, " y=25%", "100%"},
                             placement_case{"TallerThanTheStage", 100, 200, nullptr, nullptr,
                                            nullptr, nullptr, false, " x=35.938%", "28.125%"},
                             placement_case{"TheStagesShape", 160, 90, nullptr, nullptr, nullptr,
                                            nullptr, false, "", "100%"},
                             // Text at its size: a pixel of it one of a 640-wide stage.
                             placement_case{"DrawnSize", 64, 36, nullptr, nullptr, nullptr, nullptr,
                                            true, " x=45% y=45%", "10%"},
                             // A width keeps the aspect; the place left out is centred.
                             placement_case{"WidthInPercent", 10, 10, nullptr, nullptr, "20%",
                                            nullptr, false, " x=40% y=32.222%", "20%"},
                             placement_case{"WidthInPixels", 10, 10, nullptr, nullptr, "128",
                                            nullptr, false, " x=40% y=32.222%", "128"},
                             placement_case{"HeightInPercent", 10, 10, nullptr, nullptr, nullptr,
                                            "50%", false, " x=35.938% y=25%", "28.125%"},
                             placement_case{"HeightInPixels", 20, 10, nullptr, nullptr, nullptr,
                                            "90", false, " x=35.938% y=37.5%", "180"},
                             placement_case{"BothTheHeightBinds", 10, 10, nullptr, nullptr, "50%",
                                            "25%", false, " x=42.969% y=37.5%", "14.063%"},
                             placement_case{"BothTheWidthBinds", 10, 10, nullptr, nullptr, "64",
                                            "50%", false, " x=45% y=41.111%", "64"},
                             placement_case{"PlacedAsGiven", 10, 10, "10", "5%", "20%", nullptr,
                                            false, " x=10 y=5%", "20%"},
                             placement_case{"AtTheOrigin", 10, 10, "0%", "0", "100%", nullptr,
                                            false, "", "100%"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StagePlacement, ReportsWhereTheViewBoxLiesInPercentagesOfTheStage) {
    bas_report report;
    write_bas(rectangle(100, 200), {}, report);
    EXPECT_NEAR(report.on_stage[0], 35.9375, 1e-3);
    EXPECT_NEAR(report.on_stage[1], 0, 1e-9);
    EXPECT_NEAR(report.on_stage[2], 64.0625, 1e-3);
    EXPECT_NEAR(report.on_stage[3], 100, 1e-3);
}

// On a stage narrower than 16:9 the default placement still shows the whole
// drawing, centred across: its width is a share of the stage's width.
class NarrowerStage : public testing::TestWithParam<std::pair<double, double>> {};

TEST_P(NarrowerStage, StillFitsAndStaysCentredAcross) {
    const auto [width, height] = GetParam();
    bas_report report;
    const std::string bas = write_bas(rectangle(width, height), {}, report);
    for (const auto& [stage_width, stage_height] : {std::pair(480, 360), std::pair(640, 480)}) {
        render::view_options view;
        view.size = std::pair(stage_width, stage_height);
        view.background = agg::rgba8(0, 0, 0, 255);
        const render::image picture =
            render::render_bas(std::get<render::bas_document>(render::read_document(bas)), view);
        int x0 = stage_width, y0 = stage_height, x1 = 0, y1 = 0;
        for (int y = 0; y < stage_height; ++y) {
            for (int x = 0; x < stage_width; ++x) {
                if (picture.row(y)[x * 4] < 128) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
        }
        // The drawing's whole aspect on the stage: nothing cut off.
        EXPECT_NEAR(double(x1 - x0) / (y1 - y0), width / height, 0.05) << bas;
        EXPECT_LE(y1, stage_height);
        EXPECT_NEAR(x0, stage_width - x1, 1) << stage_width << "x" << stage_height << "\n" << bas;
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, NarrowerStage,
                         testing::Values(std::pair(320.0, 90.0), std::pair(160.0, 90.0),
                                         std::pair(160.0, 120.0), std::pair(90.0, 160.0)));

// The comment read back by the preview's reader, and its objects at a time.
struct played {
    render::bas_document document;
    std::vector<render::bas_state> at(double seconds) const {
        return render::bas_states_at(document, seconds, 640, 360);
    }
};

played write_animated(const bas_animation& animation, std::string* text = nullptr) {
    bas_placement placement;
    placement.x = bas_length{40, true};
    placement.y = bas_length{15, true};
    placement.width = bas_length{20, true};
    placement.animation = animation;
    bas_report report;
    const std::string bas = write_bas(rectangle(10, 10), placement, report);
    if (text) *text = bas;
    return {render::read_bas(bas)};
}

// Every statement is on the parent, in one chain, each step starting where
// the one before ends: no statement overlaps another.
void expect_one_chain(const render::bas_document& d, const std::string& text) {
    double end = 0;
    for (std::size_t i = 0; i < d.animations.size(); ++i) {
        const render::bas_animation& a = d.animations[i];
        EXPECT_EQ(a.object, 0u) << text;
        EXPECT_EQ(d.places[a.place].chain, 0u) << text;
        EXPECT_EQ(d.places[a.place].step, i) << text;
        EXPECT_DOUBLE_EQ(a.start, end) << text;
        end = a.start + a.length;
    }
}

TEST(BasAnimation, FadesInMovesHoldsAndFadesOutInOneChain) {
    bas_animation a;
    a.start = 1;
    a.fade_in = 0.5;
    a.from = std::pair(bas_length{-20, true}, bas_length{15, true});
    a.move_time = 1;
    a.hold = 3;
    a.fade_out = 0.5;
    std::string text;
    const played p = write_animated(a, &text);
    expect_one_chain(p.document, text);
    // Every object lasts start + fade-in + hold + fade-out.
    for (const render::bas_object& o : p.document.objects) EXPECT_EQ(o.duration, 5) << text;
    EXPECT_EQ(p.at(0.5)[0].alpha, 0);  // nothing before the start, at the place it comes from
    EXPECT_EQ(p.at(0.5)[0].x.value, -20);
    EXPECT_NEAR(p.at(1.25)[0].alpha, 0.5, 1e-9);
    EXPECT_NEAR(p.at(1.25)[0].x.value, -5, 1e-9);  // a quarter of the way
    EXPECT_NEAR(p.at(2.5)[0].x.value, 40, 1e-9);
    EXPECT_EQ(p.at(2.5)[0].alpha, 1);
    EXPECT_NEAR(p.at(4.75)[0].alpha, 0.5, 1e-9);
    EXPECT_TRUE(p.at(4.99)[1].shown);
    EXPECT_FALSE(p.at(5)[0].shown);
    EXPECT_FALSE(p.at(5)[1].shown);
}

TEST(BasAnimation, AStartWithoutAFadeShowsAtOnce) {
    bas_animation a;
    a.start = 2;
    std::string text;
    const played p = write_animated(a, &text);
    expect_one_chain(p.document, text);
    EXPECT_EQ(p.at(1.9)[0].alpha, 0);
    EXPECT_EQ(p.at(2)[0].alpha, 1);
    EXPECT_TRUE(p.at(5.9)[1].shown);
    EXPECT_FALSE(p.at(6)[1].shown);
}

TEST(BasAnimation, AHoldAloneIsEveryObjectsDuration) {
    bas_animation a;
    a.hold = 2.5;
    std::string text;
    const played p = write_animated(a, &text);
    EXPECT_TRUE(p.document.animations.empty()) << text;
    EXPECT_EQ(text.find("set "), std::string::npos) << text;
    for (const render::bas_object& o : p.document.objects) EXPECT_EQ(o.duration, 2.5) << text;
}

TEST(BasAnimation, AMoveLongerThanTheFadeGoesOnInTheSameChain) {
    bas_animation a;
    a.fade_in = 1;
    a.from = std::pair(bas_length{0, false}, bas_length{0, false});
    a.move_time = 3;
    a.fade_out = 1;
    std::string text;
    const played p = write_animated(a, &text);
    expect_one_chain(p.document, text);
    // From pixels to percentages: the way goes in percentages of the stage.
    EXPECT_NEAR(p.at(1.5)[0].x.value, 20, 1e-3) << text;
    EXPECT_TRUE(p.at(1.5)[0].x.percent);
    EXPECT_NEAR(p.at(3)[0].y.value, 15, 1e-6);
    EXPECT_NEAR(p.at(5.5)[0].alpha, 0.5, 1e-9);
}

}  // namespace
}  // namespace smith::bas
