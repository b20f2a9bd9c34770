// Consecutive fills of one opaque colour become one BAS path only where that
// draws the same: the merged text previews as the text written with each
// fill its own object (kept apart by an invisible path between them), and is
// shorter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bas/bas_writer.h"
#include "render/bas_reader.h"
#include "render/image_compare.h"
#include "render/preview.h"

namespace smith {
namespace {

drawn_paint solid(agg::rgba8 c) {
    drawn_paint p;
    p.kind = drawn_paint::solid;
    p.colour = c;
    return p;
}

const agg::rgba8 blue{30, 60, 200, 255};

// A polygon through points x, y, x, y, ..., filled.
drawn_path polygon(std::vector<double> xy, agg::rgba8 colour = blue) {
    drawn_path p;
    p.outline.move_to(xy[0], xy[1]);
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) p.outline.line_to(xy[i], xy[i + 1]);
    p.fill = solid(colour);
    return p;
}

// A disc of radius r at (x, y) in four cubics, filled.
drawn_path disc(double x, double y, double r, agg::rgba8 colour = blue) {
    const double k = 0.5523 * r;
    drawn_path p;
    p.outline.move_to(x + r, y);
    p.outline.cubic_to(x + r, y + k, x + k, y + r, x, y + r);
    p.outline.cubic_to(x - k, y + r, x - r, y + k, x - r, y);
    p.outline.cubic_to(x - r, y - k, x - k, y - r, x, y - r);
    p.outline.cubic_to(x + k, y - r, x + r, y - k, x + r, y);
    p.fill = solid(colour);
    return p;
}

// A path that draws nothing and merges with nothing: an invisible fill,
// within every case's box so that the view box stays the same.
drawn_path invisible() {
    drawn_path p = polygon({20, 20, 21, 20, 21, 21});
    p.fill = solid({0, 0, 0, 0});
    return p;
}

struct merging_case {
    const char* name;
    std::vector<drawn_path> paths;
    std::size_t objects;  ///< def paths the merged text holds
};

std::size_t objects_in(const std::string& bas) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = bas.find("def path", at)) != std::string::npos; ++at) ++n;
    return n;
}

render::image preview_of(const std::string& bas) {
    render::view_options view;
    view.size = std::pair{640, 360};
    return render::render_bas(render::read_bas(bas), view);
}

class BasMerging : public ::testing::TestWithParam<merging_case> {};

TEST_P(BasMerging, DrawsTheSameAsEachFillAlone) {
    drawing merged, apart;
    for (const drawn_path& p : GetParam().paths) {
        if (!apart.paths.empty()) apart.paths.push_back(invisible());
        apart.paths.push_back(p);
        merged.paths.push_back(p);
    }
    bas::bas_report merged_report, apart_report;
    const std::string merged_text = bas::write_bas(merged, {}, merged_report);
    const std::string apart_text = bas::write_bas(apart, {}, apart_report);
    EXPECT_EQ(objects_in(merged_text), GetParam().objects) << merged_text;
    EXPECT_EQ(merged_report.size, merged_text.size());
    // Unmerged, the same paths: what is left out by merging is only said.
    if (GetParam().objects < GetParam().paths.size()) {
        EXPECT_LT(merged_report.size, merged_report.unmerged_size);
    } else {
        EXPECT_EQ(merged_report.size, merged_report.unmerged_size);
    }
    // An edge both fills cross is smoothed once instead of twice.
    const auto d = testing::compare(preview_of(merged_text), preview_of(apart_text), 8);
    EXPECT_EQ(d.pixels_over, 0u) << testing::describe(d);
}

std::vector<merging_case> merging_cases() {
    const agg::rgba8 red{200, 30, 30, 255};
    std::vector<merging_case> cases;
    cases.push_back({"curves_apart_side_by_side", {disc(20, 20, 15), disc(60, 20, 15)}, 1});
    cases.push_back(
        {"overlapping_polygons_united",
         {polygon({0, 0, 40, 0, 40, 40, 0, 40}), polygon({20, 20, 20, 60, 60, 60, 60, 20})},
         1});
    // Wound the other way round, a fill added beside would cancel the first.
    cases.push_back(
        {"opposite_windings_united",
         {polygon({0, 0, 40, 0, 40, 40, 0, 40}), polygon({10, 10, 30, 10, 30, 30, 10, 30}),
          polygon({20, 5, 20, 45, 60, 45, 60, 5})},
         1});
    cases.push_back({"overlapping_curves_kept", {disc(20, 20, 15), disc(30, 20, 15)}, 2});
    cases.push_back(
        {"other_colour_kept", {disc(20, 20, 15), disc(60, 20, 15, red), disc(100, 20, 15)}, 3});
    cases.push_back({"translucent_kept",
                     {disc(20, 20, 15, {30, 60, 200, 128}), disc(60, 20, 15, {30, 60, 200, 128})},
                     2});
    drawn_path lined = disc(60, 20, 15);
    lined.line.paint = solid(blue);
    lined.line.width = 2;
    cases.push_back({"bordered_kept", {disc(20, 20, 15), lined}, 2});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, BasMerging, ::testing::ValuesIn(merging_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace smith
