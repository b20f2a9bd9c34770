// Helpers that read a path store back as plain entries for comparisons.
#pragma once

#include <ostream>
#include <vector>

#include "svg/path_store.h"

// AGG's colour has no comparison; the tests compare all four bytes.
namespace agg {
inline bool operator==(const rgba8& a, const rgba8& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
inline std::ostream& operator<<(std::ostream& os, const rgba8& c) {
    return os << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
              << ")";
}
}  // namespace agg

namespace svg_test {

struct entry {
    unsigned cmd;
    double x;
    double y;
    bool operator==(const entry&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const entry& e) {
    return os << "{" << e.cmd << ", " << e.x << ", " << e.y << "}";
}

/// Every entry of the store's vertex storage, in order.
inline std::vector<entry> entries(const smith::svg::path_store& store) {
    std::vector<entry> out;
    for (unsigned i = 0; i < store.vertex_count(); ++i) {
        entry e{};
        e.cmd = store.vertex(i, &e.x, &e.y);
        out.push_back(e);
    }
    return out;
}

}  // namespace svg_test
