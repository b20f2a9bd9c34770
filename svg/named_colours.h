// The colour keywords of SVG 1.1 with their values, sorted by name.
#pragma once

#include <agg_basics.h>

#include <cstddef>

namespace smith::svg {

struct named_colour {
    char name[22];
    agg::int8u r, g, b, a;
};

/// The 147 SVG 1.1 colour keywords and a last, fully transparent entry named
/// "zzzzzzzzzzz", all sorted in byte order.
extern const named_colour named_colours[148];

/// Binary search of the table for exactly name; null when absent.
const named_colour* find_named_colour(const char* name);

}  // namespace smith::svg
