#include "drawing/drawing.h"

namespace smith {

void drawn_outline::move_to(double x, double y) {
    commands.push_back(outline_command::move_to);
    coordinates.push_back(x);
    coordinates.push_back(y);
}

void drawn_outline::line_to(double x, double y) {
    commands.push_back(outline_command::line_to);
    coordinates.push_back(x);
    coordinates.push_back(y);
}

void drawn_outline::quad_to(double cx, double cy, double x, double y) {
    commands.push_back(outline_command::quad_to);
    coordinates.insert(coordinates.end(), {cx, cy, x, y});
}

void drawn_outline::cubic_to(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    commands.push_back(outline_command::cubic_to);
    coordinates.insert(coordinates.end(), {c1x, c1y, c2x, c2y, x, y});
}

}  // namespace smith
