#include "font/font_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <random>

#include "font/font_test_support.h"
#include "font/freetype_access.h"
#include "font/installed_font.h"

namespace smith {
namespace {

using test::fixture;

std::filesystem::path scratchDir() {
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "smith_font_source";
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path writeScratch(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = scratchDir() / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
    return path;
}

std::string readPrefix(const std::filesystem::path& path, std::size_t n) {
    std::string bytes(n, '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes));
    return bytes;
}

std::string randomBytes(std::size_t n) {
    std::mt19937 generator(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

TEST(FontSourceTest, StartsEmpty) {
    const FontSource font;
    EXPECT_EQ(freetypeFace(font), nullptr);
    EXPECT_TRUE(font.fileBytes.empty());
    EXPECT_EQ(font.size, 0);
    EXPECT_EQ(font.ascender, 0);
    EXPECT_FALSE(font.syntheticItalic);
    EXPECT_FALSE(font.syntheticBold);
    EXPECT_EQ(font.glyphIndex(u'A'), 0u);
}

struct BadFile {
    const char* what;
    std::filesystem::path (*make)();
};

class LoadFileRefusesTest : public testing::TestWithParam<BadFile> {};

// Every refusal leaves no face and no bytes behind (the sanitizer build
// checks that nothing leaks either).
TEST_P(LoadFileRefusesTest, LeavesNothing) {
    FontSource font;
    EXPECT_FALSE(font.loadFile(GetParam().make()));
    EXPECT_EQ(freetypeFace(font), nullptr);
    EXPECT_TRUE(font.fileBytes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, LoadFileRefusesTest,
    testing::Values(
        BadFile{"missing", [] { return scratchDir() / "no-such-font.ttf"; }},
        BadFile{"zero_bytes", [] { return writeScratch("empty.ttf", ""); }},
        BadFile{"directory", [] { return scratchDir(); }},
        BadFile{"random_bytes", [] { return writeScratch("random.ttf", randomBytes(4096)); }},
        BadFile{"truncated_header",
                [] { return writeScratch("cut100.ttf", readPrefix(test::kDejaVuSans, 100)); }},
        BadFile{"truncated_tables",
                [] { return writeScratch("cut4k.ttf", readPrefix(test::kDejaVuSans, 4096)); }},
        BadFile{"no_charmap", [] { return fixture("no_charmap.ttf"); }},
        BadFile{"bitmap_only", [] { return fixture("bitmap_only.bdf"); }}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.what; });

TEST(FontSourceTest, LoadFileKeepsTheBytesAndPrefersUnicode) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    EXPECT_EQ(font.fileBytes.size(), std::filesystem::file_size(test::kDejaVuSans));
    EXPECT_EQ(freetypeFace(font)->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_NE(font.glyphIndex(u'A'), 0u);
}

TEST(FontSourceTest, CollectionFileGivesItsFirstFace) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture("two_faces.ttc")));
    EXPECT_EQ(freetypeFace(font)->face_index, 0);
    EXPECT_STREQ(freetypeFace(font)->family_name, "Smith Fixture One");
}

TEST(FontSourceTest, FailedReloadLeavesNoFace) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    EXPECT_FALSE(font.loadFile(fixture("bitmap_only.bdf")));
    EXPECT_EQ(freetypeFace(font), nullptr);
    EXPECT_TRUE(font.fileBytes.empty());
    EXPECT_TRUE(font.loadFile(test::kCantarell));
}

struct CharmapCase {
    const char* file;
    FT_Encoding encoding;
    char16_t mapped;         // reaches glyph 1 through the code page
    char16_t unrepresented;  // becomes '?', which maps to glyph 2
};

class CharmapTest : public testing::TestWithParam<CharmapCase> {};

TEST_P(CharmapTest, LooksUpThroughTheCodePage) {
    const CharmapCase& t = GetParam();
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture(t.file)));
    EXPECT_EQ(freetypeFace(font)->charmap->encoding, t.encoding);
    EXPECT_EQ(font.glyphIndex(t.mapped), 1u);
    EXPECT_EQ(font.glyphIndex(t.unrepresented), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    LegacyMaps, CharmapTest,
    testing::Values(CharmapCase{"cmap_big5.ttf", FT_ENCODING_BIG5, u'中', u'한'},
                    CharmapCase{"cmap_gb2312.ttf", FT_ENCODING_GB2312, u'中', u'한'},
                    CharmapCase{"cmap_sjis.ttf", FT_ENCODING_SJIS, u'中', u'한'},
                    CharmapCase{"cmap_wansung.ttf", FT_ENCODING_WANSUNG, u'한', u'ก'},
                    CharmapCase{"cmap_johab.ttf", FT_ENCODING_JOHAB, u'한', u'ก'},
                    CharmapCase{"cmap_macroman.ttf", FT_ENCODING_APPLE_ROMAN, u'Ă', u'中'},
                    // Neither Unicode nor legacy: the first map, with the
                    // code unit's own value; '?' is just itself.
                    CharmapCase{"cmap_symbol.ttf", FT_ENCODING_MS_SYMBOL, u'A', u'?'}),
    [](const testing::TestParamInfo<CharmapCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(FontSourceTest, ForeignMapIsNotConverted) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture("cmap_symbol.ttf")));
    EXPECT_EQ(font.glyphIndex(u'中'), 0u);
}

TEST(FontSourceTest, InstalledFaceByExactFamily) {
    FontSource font;
    ASSERT_TRUE(font.loadInstalled(u"DejaVu Sans"));
    EXPECT_STREQ(freetypeFace(font)->family_name, "DejaVu Sans");
    EXPECT_STREQ(freetypeFace(font)->style_name, "Book");  // the plain face, not Bold or Condensed
    EXPECT_TRUE(font.fileBytes.empty());
    EXPECT_NE(font.glyphIndex(u'A'), 0u);
}

struct CollectionFaceCase {
    const char16_t* name;
    FT_Long index;
};

void PrintTo(const CollectionFaceCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::u16string(c.name));
}

class InstalledCollectionFaceTest : public testing::TestWithParam<CollectionFaceCase> {};

TEST_P(InstalledCollectionFaceTest, OpensAtItsIndex) {
    FontSource font;
    ASSERT_TRUE(font.loadInstalled(GetParam().name));
    EXPECT_EQ(freetypeFace(font)->face_index, GetParam().index);
    EXPECT_NE(font.glyphIndex(u'中'), 0u);
}

// The three faces of WenQuanYi Zen Hei's collection, one also by its Chinese name.
INSTANTIATE_TEST_SUITE_P(ZenHei, InstalledCollectionFaceTest,
                         testing::Values(CollectionFaceCase{u"WenQuanYi Zen Hei", 0},
                                         CollectionFaceCase{u"WenQuanYi Zen Hei Mono", 1},
                                         CollectionFaceCase{u"文泉驿等宽正黑", 1},
                                         CollectionFaceCase{u"WenQuanYi Zen Hei Sharp", 2}));

class UnknownInstalledNameTest : public testing::TestWithParam<const char16_t*> {};

TEST_P(UnknownInstalledNameTest, OpensNothing) {
    FontSource font;
    EXPECT_FALSE(font.loadInstalled(GetParam()));
    EXPECT_EQ(freetypeFace(font), nullptr);
}

// Only an exact family name counts: no other case, no prefix, not empty.
INSTANTIATE_TEST_SUITE_P(Names, UnknownInstalledNameTest,
                         testing::Values(u"No Such Family", u"dejavu sans", u"DejaVu", u""));

// The installed-font list: every name opens, style families are listed under
// their own names, translated names are not, and the order ignores case.
TEST(FontSourceTest, InstalledFamiliesListEveryScalableFamilyOnce) {
    const std::vector<std::string> families = installedFamilies();
    auto listed = [&](const std::string& name) {
        return std::count(families.begin(), families.end(), name);
    };
    EXPECT_EQ(listed("DejaVu Sans"), 1);
    EXPECT_EQ(listed("Cantarell Light"), 1);
    EXPECT_EQ(listed("WenQuanYi Zen Hei"), 1);
    EXPECT_EQ(listed("文泉驿正黑"), 0);
    for (std::size_t i = 1; i < families.size(); ++i) {
        std::string a = families[i - 1], b = families[i];
        for (std::string* s : {&a, &b})
            for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_LE(a, b) << families[i - 1] << " before " << families[i];
    }
    for (const std::string& family : families)
        EXPECT_TRUE(findInstalledFace(family).has_value()) << family;
}

TEST(FontSourceTest, SizeSetsTheScaledMetrics) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(test::kDejaVuSans));
    font.setSize(72);
    EXPECT_EQ(font.size, 72);
    EXPECT_EQ(freetypeFace(font)->size->metrics.y_ppem, 96);  // 72 points at 96 dpi

    // DejaVu Sans at 14: ascender 17.7, descender -4.4, height 21.7 pixels,
    // each truncated toward zero.
    font.setSize(14);
    EXPECT_EQ(font.ascender, 17);
    EXPECT_EQ(font.descender, -4);
    EXPECT_EQ(font.height, 21);
    EXPECT_EQ(font.width,
              static_cast<int>(freetypeFace(font)->max_advance_width * 18.6667f / 2048));
}

}  // namespace
}  // namespace smith
