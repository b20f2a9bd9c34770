// The keyword table both SVG readers search: a binary search finds only what
// is sorted, so one unsorted row would make a colour silently unknown.
#include "core/colour_keywords.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(ColourKeywords, SortedCompleteAndEachFound) {
    const auto& t = smith::colour_keywords;
    ASSERT_EQ(std::size(t), 147u);
    for (std::size_t i = 1; i < std::size(t); ++i) EXPECT_LT(t[i - 1].name, t[i].name);
    EXPECT_EQ(t[0].name, "aliceblue");
    EXPECT_EQ(t[146].name, "yellowgreen");
    for (const auto& c : t) EXPECT_EQ(smith::find_colour_keyword(c.name), &c);
}

TEST(ColourKeywords, CaseAndNearMissesAreUnknown) {
    for (const char* name : {"Red", "re", "redd", "", "transparent", "rebeccapurple"})
        EXPECT_EQ(smith::find_colour_keyword(name), nullptr) << name;
    const smith::colour_keyword* grey = smith::find_colour_keyword("slategrey");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->r + grey->g + grey->b, 112 + 128 + 144);
}
