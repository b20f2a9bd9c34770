#include "faithful/css.h"

#include <gtest/gtest.h>

namespace smith::faithful {
namespace {

TEST(CssDeclarations, NamesValuesAndImportance) {
    const auto d = parse_declarations(
        " FILL : red ; stroke:url( #a ) blue;/* gone: x */ opacity: .5 ! IMPORTANT ;"
        "broken; :novalue; font-family: 'a;b'");
    ASSERT_EQ(d.size(), 4u);  // "broken" and ":novalue" name nothing
    EXPECT_EQ(d[0].name, "fill");
    EXPECT_EQ(d[0].value, "red");
    EXPECT_EQ(d[1].value, "url( #a ) blue");
    EXPECT_EQ(d[2].name, "opacity");
    EXPECT_EQ(d[2].value, ".5");
    EXPECT_TRUE(d[2].important);
    EXPECT_FALSE(d[0].important);
    EXPECT_EQ(d[3].value, "'a;b'");
}

std::vector<css_rule> sheet(std::string_view text) {
    std::vector<css_rule> rules;
    parse_style_sheet(text, rules);
    return rules;
}

struct SelectorCase {
    const char* name;
    const char* selector;
    unsigned specificity;
    std::size_t compounds;
};

class CssSelectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(CssSelectors, ReadWithTheirSpecificity) {
    const auto rules = sheet(std::string(GetParam().selector) + " { fill: red }");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].selector.specificity, GetParam().specificity);
    EXPECT_EQ(rules[0].selector.compounds.size(), GetParam().compounds);
    ASSERT_EQ(rules[0].declarations.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CssSelectors,
    ::testing::Values(SelectorCase{"type", "rect", 1, 1}, SelectorCase{"universal", "*", 0, 1},
                      SelectorCase{"class", ".a", 256, 1}, SelectorCase{"id", "#x", 65536, 1},
                      SelectorCase{"compound", "rect.a.b#x", 65536 + 512 + 1, 1},
                      SelectorCase{"attribute", "[fill]", 256, 1},
                      SelectorCase{"attribute_value", "path[d^='M0'] ", 257, 1},
                      SelectorCase{"descendant", "g  .a", 257, 2},
                      SelectorCase{"child", "svg>g > rect", 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CssSheet, SelectorListsAtRulesAndUnreadableRules) {
    const auto rules = sheet(
        "<!-- @import url(x.css); .a, #b { fill: red } "
        "@media screen { .c { fill: blue } } "
        "a:hover { fill: green } g + rect { fill: green } .d, p::x { fill: green } "
        ".e{stroke:black} -->");
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].selector.compounds[0].classes[0], "a");
    EXPECT_EQ(rules[1].selector.compounds[0].ids[0], "b");
    EXPECT_EQ(rules[2].selector.compounds[0].classes[0], "e");
    EXPECT_EQ(rules[2].declarations[0].value, "black");
}

TEST(CssSheet, UnfinishedTextEndsQuietly) {
    EXPECT_TRUE(sheet(".a { fill: red").size() == 1);
    EXPECT_TRUE(sheet(".a").empty());
    EXPECT_TRUE(sheet("[a='x").empty());
    EXPECT_TRUE(sheet("/* never closed").empty());
    EXPECT_TRUE(sheet("@media {").empty());
}

}  // namespace
}  // namespace smith::faithful
