#include "font/legacy_code_page.h"

#include <gtest/gtest.h>

namespace smith {
namespace {

struct LegacyCase {
    const char* what;
    char16_t c;
    LegacyCodePage page;
    std::uint32_t code;
};

class LegacyCodePageTest : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyCodePageTest, GivesTheWindowsBytes) {
    const LegacyCase& t = GetParam();
    const std::optional<std::uint32_t> code = legacyCharCode(t.c, t.page);
    ASSERT_TRUE(code.has_value()) << t.what;
    EXPECT_EQ(*code, t.code) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, LegacyCodePageTest,
    testing::Values(
        // Two bytes combine high byte first.
        LegacyCase{"zhong in 936", u'中', LegacyCodePage::Gbk, 0xD6D0},
        LegacyCase{"zhong in 950", u'中', LegacyCodePage::Big5, 0xA4A4},
        LegacyCase{"zhong in 932", u'中', LegacyCodePage::ShiftJis, 0x9286},
        LegacyCase{"han in 51949", u'한', LegacyCodePage::EucKr, 0xC7D1},
        LegacyCase{"han in 1361", u'한', LegacyCodePage::Johab, 0xD065},
        // Single bytes stay single.
        LegacyCase{"ASCII in 950", u'A', LegacyCodePage::Big5, 0x41},
        LegacyCase{"euro is one byte in 936", u'€', LegacyCodePage::Gbk, 0x80},
        LegacyCase{"NUL", u'\0', LegacyCodePage::Gbk, 0},
        // What a page cannot represent becomes its default character.
        LegacyCase{"hangul in 950", u'한', LegacyCodePage::Big5, '?'},
        LegacyCase{"hangul in 936", u'한', LegacyCodePage::Gbk, '?'},
        LegacyCase{"lone surrogate", char16_t{0xD800}, LegacyCodePage::ShiftJis, '?'},
        // Mac Romanian is our own table.
        LegacyCase{"A breve", u'Ă', LegacyCodePage::MacRomanian, 0xAE},
        LegacyCase{"S cedilla", u'Ş', LegacyCodePage::MacRomanian, 0xAF},
        LegacyCase{"S comma below", u'Ș', LegacyCodePage::MacRomanian, 0xAF},
        LegacyCase{"t cedilla", u'ţ', LegacyCodePage::MacRomanian, 0xDF},
        LegacyCase{"e acute", u'é', LegacyCodePage::MacRomanian, 0x8E},
        LegacyCase{"euro", u'€', LegacyCodePage::MacRomanian, 0xDB},
        LegacyCase{"caron, the last byte", u'ˇ', LegacyCodePage::MacRomanian, 0xFF},
        LegacyCase{"ASCII in Mac", u'~', LegacyCodePage::MacRomanian, 0x7E},
        LegacyCase{"CJK in Mac", u'中', LegacyCodePage::MacRomanian, '?'}),
    [](const testing::TestParamInfo<LegacyCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace smith
