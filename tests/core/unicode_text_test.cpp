// UTF-8 to and from UTF-16: paths and typed text cross this boundary, so a
// malformed byte must become U+FFFD (or a refusal), never a wrong character.
#include "core/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct utf8_case {
    const char* name;
    std::string utf8;
    std::u16string lenient;
    bool well_formed;
};

class Utf8ToUtf16 : public testing::TestWithParam<utf8_case> {};

TEST_P(Utf8ToUtf16, LenientReplacesStrictRefuses) {
    const utf8_case& c = GetParam();
    EXPECT_EQ(smith::utf16_from_utf8(c.utf8), c.lenient);
    const auto strict = smith::strict_utf16_from_utf8(c.utf8);
    EXPECT_EQ(strict.has_value(), c.well_formed);
    if (strict) {
        EXPECT_EQ(*strict, c.lenient);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToUtf16,
    testing::Values(utf8_case{"ascii", "Ab1", u"Ab1", true},
                    utf8_case{"cjk", "\xE5\xAD\x97", u"\u5B57", true},
                    utf8_case{"astral", "\xF0\x9F\x98\x80", u"\U0001F600", true},
                    utf8_case{"replacement_itself", "\xEF\xBF\xBD", u"\uFFFD", true},
                    utf8_case{"cut_short", "a\xE5\xAD", u"a\uFFFD", false},
                    utf8_case{"overlong", "\xC0\xAF", u"\uFFFD", false},
                    utf8_case{"surrogate", "\xED\xA0\x80", u"\uFFFD", false},
                    utf8_case{"beyond_unicode", "\xF4\x90\x80\x80", u"\uFFFD", false},
                    utf8_case{"stray_continuation", "\x80z", u"\uFFFDz", false}),
    [](const testing::TestParamInfo<utf8_case>& info) { return info.param.name; });

TEST(Utf16ToUtf8, PairsJoinAndLoneSurrogatesAreReplaced) {
    EXPECT_EQ(smith::utf8_from_utf16(u"\u5B57\U0001F600"), "\xE5\xAD\x97\xF0\x9F\x98\x80");
    const std::u16string lone_high{u'a', char16_t(0xD83D), u'b'};
    EXPECT_EQ(smith::utf8_from_utf16(lone_high),
              "a\xEF\xBF\xBD"
              "b");
    const std::u16string lone_low{char16_t(0xDE00)};
    EXPECT_EQ(smith::utf8_from_utf16(lone_low), "\xEF\xBF\xBD");
}

}  // namespace
