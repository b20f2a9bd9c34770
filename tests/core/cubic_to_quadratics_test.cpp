#include "core/cubic_to_quadratics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<double> split(smith::point p0, smith::point p1, smith::point p2, smith::point p3) {
    std::vector<double> out;
    smith::cubic_to_quadratics(p0, p1, p2, p3, [&](double cx, double cy, double x, double y) {
        out.insert(out.end(), {cx, cy, x, y});
    });
    return out;
}

TEST(CubicToQuadratics, SymmetricArch) {
    EXPECT_EQ(split({0, 0}, {0, 100}, {100, 100}, {100, 0}),
              (std::vector<double>{0, 37.5, 15.625, 56.25, 31.25, 75, 50, 75, 68.75, 75, 84.375,
                                   56.25, 100, 37.5, 100, 0}));
}

TEST(CubicToQuadratics, AsymmetricCurveIsExact) {
    EXPECT_EQ(split({1, 2}, {3, 7}, {11, 13}, {17, 5}),
              (std::vector<double>{1.75, 3.875, 3.5, 5.703125, 5.25, 7.53125, 7.5, 8.375, 9.75,
                                   9.21875, 12.25, 8.609375, 14.75, 8, 17, 5}));
}

}  // namespace
