// A gradient as bands of solid colour: how many, in which order, where they
// lie, and when there are too many.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bas/gradient_bands.h"

namespace {

using namespace smith;
using namespace smith::bas;

std::vector<subpath> square(double size) {
    subpath s;
    for (const double c : {size, 0.0, size, size, 0.0, size}) s.coordinates.push_back(c);
    s.commands.assign(3, outline_command::line_to);
    s.closed = true;
    return {s};
}

// A ramp from `from` to `to` across 0..100 along x (or out from (50, 50) to
// a radius of 50), spread as told.
drawn_gradient ramp(agg::rgba8 from, agg::rgba8 to, bool radial = false,
                    gradient_spread spread = gradient_spread::pad, double across = 100) {
    drawn_gradient g;
    g.radial = radial;
    g.stops = {{0, from}, {1, to}};
    g.spread = spread;
    g.matrix = agg::trans_affine_scaling(across / 1638.4) * agg::trans_affine_translation(50, 50);
    return g;
}

double area(const std::vector<subpath>& subpaths) {
    double sum = 0;
    for (const subpath& s : subpaths) {
        double x0 = s.start_x, y0 = s.start_y;
        for (std::size_t i = 0; i + 1 < s.coordinates.size(); i += 2) {
            const double x1 = s.coordinates[i], y1 = s.coordinates[i + 1];
            sum += x0 * y1 - x1 * y0;
            x0 = x1;
            y0 = y1;
        }
        sum += x0 * s.start_y - s.start_x * y0;
    }
    return std::fabs(sum) / 2;
}

unsigned channel(const solid_colour& c, int shift) {
    return (c.rgb >> shift) & 0xff;
}

struct band_case {
    const char* what;
    drawn_gradient gradient;
    std::size_t fewest, most;  ///< bands expected
    bool nested;               ///< each band over the one before, covering less
};

void PrintTo(const band_case& c, std::ostream* os) {
    *os << c.what;
}

class GradientBands : public testing::TestWithParam<band_case> {};

// Opaque bands start at the whole shape and shrink; translucent ones tile it.
// Neighbours never differ by more than the step in any channel.
TEST_P(GradientBands, CoverTheShapeInSmallColourSteps) {
    const band_case& c = GetParam();
    const std::vector<gradient_band> bands = gradient_bands(c.gradient, square(100), false, 0.1, 4);
    ASSERT_GE(bands.size(), c.fewest);
    ASSERT_LE(bands.size(), c.most);
    EXPECT_NEAR(area(bands[0].area), c.nested ? 10000 : 10000.0 / bands.size(), 10000 * 0.05);
    double total = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        total += area(bands[i].area);
        if (i == 0) continue;
        if (c.nested) {
            EXPECT_LT(area(bands[i].area), area(bands[i - 1].area)) << i;
        }
        for (const int shift : {0, 8, 16})
            EXPECT_LE(std::abs(static_cast<int>(channel(bands[i].colour, shift)) -
                               static_cast<int>(channel(bands[i - 1].colour, shift))),
                      6)
                << i;
    }
    if (!c.nested) {
        EXPECT_NEAR(total, 10000, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GradientBands,
    testing::Values(
        band_case{"linear_black_to_white", ramp({0, 0, 0, 255}, {255, 255, 255, 255}), 45, 64,
                  true},
        band_case{"radial_rings", ramp({255, 0, 0, 255}, {0, 0, 255, 255}, true), 30, 64, true},
        band_case{"translucent_stripes_only_meet", ramp({0, 0, 0, 128}, {255, 255, 255, 128}), 45,
                  64, false},
        band_case{"reflected_there_and_back",
                  ramp({0, 0, 0, 255}, {0, 0, 255, 255}, false, gradient_spread::reflect, 50), 90,
                  140, true},
        band_case{"one_colour_is_one_band", ramp({9, 9, 9, 255}, {9, 9, 9, 255}), 1, 1, true}),
    [](const testing::TestParamInfo<band_case>& info) { return std::string(info.param.what); });

// Past the last stop a padded ramp keeps its colour: a square beyond the
// ramp's end is one band of that colour.
TEST(GradientBandsOf, APaddedRampBeyondItsEndIsOneBand) {
    drawn_gradient g = ramp({0, 0, 0, 255}, {255, 0, 0, 255});
    g.matrix *= agg::trans_affine_translation(-200, 0);
    const std::vector<gradient_band> bands = gradient_bands(g, square(100), false, 0.1, 4);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].colour.rgb, 0xff0000u);
}

// Opaque bands reach under the opaque bands after them (no seams) but stop
// where translucent ones start: a half-opaque, half-fading ramp's opaque
// bands all end at its middle, its translucent ones tile the other half.
TEST(GradientBandsOf, OpaqueBandsStopWhereTranslucentOnesStart) {
    drawn_gradient g = ramp({0, 0, 0, 255}, {0, 0, 255, 255});
    g.stops = {{0, {0, 0, 0, 255}}, {0.5, {0, 0, 255, 255}}, {1, {0, 0, 255, 0}}};
    const std::vector<gradient_band> bands = gradient_bands(g, square(100), false, 0.1, 4);
    std::size_t opaque = 0;
    double translucent_area = 0;
    for (const gradient_band& b : bands) {
        if (b.colour.alpha >= 1) {
            ++opaque;
            continue;
        }
        translucent_area += area(b.area);
    }
    ASSERT_GT(opaque, 10u);
    EXPECT_NEAR(area(bands[0].area), 5000, 50);  // from the left edge to the middle
    for (std::size_t i = 1; i < opaque; ++i)
        EXPECT_LT(area(bands[i].area), area(bands[i - 1].area));
    EXPECT_NEAR(translucent_area, 5000, 50);
}

// A ramp repeated far too often is left to the mean colour.
TEST(GradientBandsOf, TooManyBandsGiveNone) {
    const drawn_gradient g =
        ramp({0, 0, 0, 255}, {255, 255, 255, 255}, false, gradient_spread::repeat, 1);
    EXPECT_TRUE(gradient_bands(g, square(100), false, 0.1, 4).empty());
}

// Even-odd holes stay holes in every band.
TEST(GradientBandsOf, KeepTheShapesFillRule) {
    std::vector<subpath> ring = square(100);
    subpath hole;
    hole.start_x = hole.start_y = 25;
    for (const double c : {75.0, 25.0, 75.0, 75.0, 25.0, 75.0}) hole.coordinates.push_back(c);
    hole.commands.assign(3, outline_command::line_to);
    hole.closed = true;
    ring.push_back(hole);
    const std::vector<gradient_band> bands =
        gradient_bands(ramp({0, 0, 0, 255}, {0, 0, 0, 255}), ring, true, 0.1, 4);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(area(bands[0].area), 10000 - 2500, 1);
}

}  // namespace
