// The kern-table lookup must give exactly the pairs, values and order of
// asking FreeType for every ordered pair of the character list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "font/font_test_support.h"
#include "font/metrics.h"

namespace smith {
namespace {

struct KerningFace {
    const char* name;
    std::filesystem::path file;
    std::u16string chars;
    std::int32_t size;
    std::size_t fewestPairs;

    friend void PrintTo(const KerningFace& face, std::ostream* os) { *os << face.name; }
};

std::u16string range(char16_t first, char16_t last) {
    std::u16string chars;
    for (char16_t c = first; c <= last; ++c) chars.push_back(c);
    return chars;
}

std::u16string latinList() {
    return range(u'!', u'~') + range(u'\u00A0', u'\u017F');
}

// Printable ASCII and GB 2312's Han characters, as the fixture script lists
// them, then a character without a glyph.
std::u16string cjkList() {
    std::ifstream in(test::fixture("gb2312-ascii.txt"), std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string chars;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            chars.push_back(b);
            i += 1;
        } else {  // the list holds nothing beyond three-byte sequences
            chars.push_back(static_cast<char16_t>((b & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 |
                                                  (utf8[i + 2] & 0x3F)));
            i += 3;
        }
    }
    return chars + u"\uE000";
}

class KerningLookupTest : public testing::TestWithParam<KerningFace> {};

TEST_P(KerningLookupTest, KernTablePairsEqualEveryPair) {
    const KerningFace& param = GetParam();
    if (!std::filesystem::exists(param.file)) GTEST_SKIP() << param.file << " is missing";
    FontSource font;
    ASSERT_TRUE(font.loadFile(param.file));
    font.setSize(param.size);
    const KerningGatherer fast(font, param.chars);
    const KerningGatherer every(font, param.chars, KerningLookup::everyPair);
#if FREETYPE_MAJOR == 2 && (FREETYPE_MINOR < 13 || (FREETYPE_MINOR == 13 && FREETYPE_PATCH < 3))
    // Later FreeType builds may kern from GPOS, and then the table is not used.
    ASSERT_TRUE(fast.readsKernTable());
#endif
    ASSERT_FALSE(every.readsKernTable());
    std::size_t pairs = 0;
    for (char16_t right : param.chars) {
        const std::vector<KerningEntry> expected = every.pairsFor(right);
        ASSERT_EQ(fast.pairsFor(right), expected)
            << "right-hand character U+" << std::hex << static_cast<int>(right);
        pairs += expected.size();
    }
    // Enough pairs for the comparison to mean something.
    EXPECT_GE(pairs, param.fewestPairs);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, KerningLookupTest,
    testing::Values(
        KerningFace{"DejaVuSans14", test::kDejaVuSans, latinList(), 14, 200},
        KerningFace{"DejaVuSans40", test::kDejaVuSans, latinList(), 40, 200},
        KerningFace{"KernedZenHei14", test::fixture("wqy-zenhei-kern.ttf"), cjkList(), 14, 200},
        // Subtables that FreeType cuts short, ignores, overrides with or sums
        // to nothing, as scripts/make-odd-kern-font lists them.
        KerningFace{"OddKernTables40", test::fixture("dejavu-odd-kern.ttf"), latinList(), 40, 7}),
    [](const testing::TestParamInfo<KerningFace>& info) { return info.param.name; });

}  // namespace
}  // namespace smith
