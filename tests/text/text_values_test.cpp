/*
 * Feeds literal CSS-style values to the font and text parsers and compares what comes back. A
 * rejected value shows as an empty result, checked with EXPECT_FALSE, while EXPECT_EQ looks at the
 * value held. Family lists run as a table through one parameterised test; the other tests call the
 * parsers directly, and no state passes between them.
 */
#include "text/text_values.h"

#include <gtest/gtest.h>

namespace smith::text {
namespace {

struct family_case {
    const char* value;
    std::vector<std::string> expected;  // empty: invalid
};

class FontFamily : public ::testing::TestWithParam<family_case> {};

TEST_P(FontFamily, ReadsTheList) {
    const auto families = parse_font_family(GetParam().value);
    // An empty expected list means rejection, so the table cannot ask for a successful parse into
    // no families. Below, value_or turns an unwanted failure into an empty list, which then shows
    // as a mismatch.
    if (GetParam().expected.empty())
        EXPECT_FALSE(families);
    else
        EXPECT_EQ(families.value_or(std::vector<std::string>{}), GetParam().expected);
}

// Unquoted generic names come out in lower case, runs of spaces inside an unquoted name shrink to
// one, and a trailing comma or an open quote spoils the whole list.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontFamily,
    ::testing::Values(family_case{"'Times New Roman', Serif", {"Times New Roman", "serif"}},
                      family_case{"  DejaVu   Sans ,monospace", {"DejaVu Sans", "monospace"}},
                      // Quoted, a generic name is a family of that name.
                      family_case{"\"sans-serif\"", {"sans-serif"}}, family_case{"SimHei,", {}},
                      family_case{"'unclosed", {}}));

TEST(FontValues, WeightsAndRelativeWeights) {
    EXPECT_EQ(parse_font_weight("bold", 400), 700);
    // Relative keywords start from the second argument: 400 goes up to 700, and 700 comes down to
    // 400.
    EXPECT_EQ(parse_font_weight("bolder", 400), 700);
    EXPECT_EQ(parse_font_weight("lighter", 700), 400);
    EXPECT_EQ(parse_font_weight("550", 400), 550);
    EXPECT_FALSE(parse_font_weight("1001", 400));
    EXPECT_FALSE(parse_font_weight("heavy", 400));
}

TEST(FontValues, ShorthandTakesStyleWeightStretchSizeAndFamilies) {
    const auto f = parse_font("italic bold condensed 12px/1.5 'DejaVu Serif', serif", 400);
    // Stops the test here on failure, since the lines below dereference f.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->slant, font_slant::italic);
    EXPECT_EQ(f->weight, 700);
    EXPECT_EQ(f->stretch, 75);
    EXPECT_EQ(f->size, "12px");
    EXPECT_EQ(f->families, (std::vector<std::string>{"DejaVu Serif", "serif"}));
    EXPECT_FALSE(parse_font("bold 12px", 400));  // no family
}

TEST(FontValues, SizesStretchesAndLines) {
    // The second argument scales the keyword: 16 times 1.5 gives 24, and below 10 times 1.2 gives
    // 12.
    EXPECT_EQ(font_size_keyword("x-large", 16), 24);
    EXPECT_DOUBLE_EQ(*font_size_keyword("larger", 10), 12);
    EXPECT_EQ(parse_font_stretch("150%"), 150);
    EXPECT_EQ(parse_font_stretch("Expanded"), 125);
    // The colour is passed over without failing the value, and the two lines combine as flags.
    EXPECT_EQ(parse_text_decoration("underline line-through red"), underline | line_through);
    EXPECT_EQ(parse_writing_mode("tb-rl"), true);
    EXPECT_EQ(parse_baseline("central"), baseline::central);
}

TEST(FontValues, FeatureSettingsAndVariants) {
    EXPECT_EQ(parse_font_feature_settings("\"liga\" off, 'smcp', \"ss01\" 2"),
              (std::vector<std::string>{"liga=0", "smcp", "ss01=2"}));
    // A valid value that sets nothing: an empty list, distinct from the failure expected below.
    EXPECT_EQ(parse_font_feature_settings("normal"), std::vector<std::string>{});
    EXPECT_FALSE(parse_font_feature_settings("liga"));  // unquoted
    EXPECT_EQ(parse_font_variant("small-caps oldstyle-nums"),
              (std::vector<std::string>{"smcp", "onum"}));
    EXPECT_FALSE(parse_font_variant("fancy"));
    EXPECT_EQ(parse_font_variation_settings("'wght' 650.5, \"wdth\" 80"),
              (std::vector<std::string>{"wght=650.5", "wdth=80"}));
    // Unlike a feature tag, an axis tag needs its number.
    EXPECT_FALSE(parse_font_variation_settings("'wght'"));
}

TEST(TextValues, UnicodeBidiKeywords) {
    EXPECT_EQ(parse_unicode_bidi("bidi-override"), bidi_mode::bidi_override);
    EXPECT_EQ(parse_unicode_bidi("Isolate-Override"), bidi_mode::isolate_override);
    EXPECT_EQ(parse_unicode_bidi("plaintext"), bidi_mode::plaintext);
    EXPECT_FALSE(parse_unicode_bidi("override"));
}

TEST(TextValues, GlyphOrientationVerticalAnglesAndKeywords) {
    EXPECT_EQ(parse_glyph_orientation_vertical("auto"), orientation::mixed);
    // Surrounding spaces and an angle without a unit are both accepted.
    EXPECT_EQ(parse_glyph_orientation_vertical(" 0 "), orientation::upright);
    EXPECT_EQ(parse_glyph_orientation_vertical("90deg"), orientation::sideways);
    EXPECT_FALSE(parse_glyph_orientation_vertical("45"));
    EXPECT_EQ(parse_text_orientation("sideways-right"), orientation::sideways);
}

}  // namespace
}  // namespace smith::text
