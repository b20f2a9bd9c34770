// Choosing the face to convert: a collection's faces by index, WOFF and
// WOFF2 files, and the named instances and design coordinates of a variable
// face, for files and for installed fonts.
#include <gtest/gtest.h>

#include <ostream>

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

#include "font/font_test_support.h"
#include "font/freetype_access.h"
#include "font/metrics.h"

namespace smith {
namespace {

using test::fixture;

TEST(CollectionTest, FacesOpenByIndex) {
    const char* const families[] = {"Smith Fixture One", "Smith Fixture Two"};
    for (long index = 0; index < 2; ++index) {
        FontSource font;
        ASSERT_TRUE(font.loadFile(fixture("two_faces.ttc"), index));
        EXPECT_EQ(freetypeFace(font)->face_index, index);
        EXPECT_STREQ(freetypeFace(font)->family_name, families[index]);
        EXPECT_EQ(font.faceCount(), 2);
    }
}

TEST(CollectionTest, IndexOutsideTheFilesFacesFails) {
    const struct {
        const char* file;
        long index;
    } cases[] = {{"two_faces.ttc", 2},
                 {"outlines.ttf", 1},
                 {"two_faces.ttc", -1},
                 // Beyond 16 bits the index would name a variable instance.
                 {"variable.ttf", 0x10000}};
    for (const auto& c : cases) {
        FontSource font;
        EXPECT_FALSE(font.loadFile(fixture(c.file), c.index)) << c.file << " " << c.index;
        EXPECT_EQ(freetypeFace(font), nullptr);
        EXPECT_TRUE(font.fileBytes.empty());
        EXPECT_EQ(font.faceCount(), 0);
    }
    FontSource single;
    ASSERT_TRUE(single.loadFile(fixture("outlines.ttf"), 0));
    EXPECT_EQ(single.faceCount(), 1);
}

// Outlines, advances and kerning of a web font are those of the font it
// packs.
class WebFontTest : public testing::TestWithParam<const char*> {};

TEST_P(WebFontTest, GivesWhatTheSfntGives) {
    FontSource web, plain;
    ASSERT_TRUE(web.loadFile(fixture(GetParam())));
    ASSERT_TRUE(plain.loadFile(fixture("outlines.ttf")));
    web.setSize(48);
    plain.setSize(48);
    EXPECT_EQ(web.ascender, plain.ascender);
    const std::u16string chars = u"AODN ";
    const KerningGatherer webKerning(web, chars), plainKerning(plain, chars);
    for (char16_t c : chars) {
        GlyphOutline a, b;
        ASSERT_TRUE(web.loadGlyphOutline(c, agg::trans_affine(), GlyphAdjustment::Auto, a));
        ASSERT_TRUE(plain.loadGlyphOutline(c, agg::trans_affine(), GlyphAdjustment::Auto, b));
        EXPECT_EQ(a.vertices, b.vertices);
        EXPECT_EQ(glyphAdvances(web, c).hori, glyphAdvances(plain, c).hori);
        EXPECT_EQ(webKerning.pairsFor(c), plainKerning.pairsFor(c));
    }
    EXPECT_FALSE(webKerning.pairsFor(u'D').empty());
}

INSTANTIATE_TEST_SUITE_P(Flavors, WebFontTest, testing::Values("outlines.woff", "outlines.woff2"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

// scripts/make-font-fixtures: variable.ttf, weight 300 to 700 (default 300);
// at 48 points one unit is 1/16 pixel.
class VariableFontTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(font.loadFile(fixture("variable.ttf")));
        font.setSize(48);
    }
    // The unhinted square's width in pixels.
    double squareWidth() {
        GlyphOutline out;
        EXPECT_TRUE(font.loadGlyphOutline(u'A', agg::trans_affine(), GlyphAdjustment::Off, out));
        int right = 0;
        for (const OutlineVertex& v : out.vertices) right = std::max(right, v.x);
        return right / 64.0;
    }
    float kerning() {
        const std::vector<KerningEntry> pairs = KerningGatherer(font, u"AV").pairsFor(u'V');
        return pairs.empty() ? 0 : pairs.front().x;
    }
    FontSource font;
};

TEST_F(VariableFontTest, ListsItsAxesAndInstances) {
    const std::vector<VariationAxis> axes = font.variationAxes();
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].tag, "wght");
    EXPECT_EQ(axes[0].name, "Weight");
    EXPECT_EQ(axes[0].minimum, 300);
    EXPECT_EQ(axes[0].defaultValue, 300);
    EXPECT_EQ(axes[0].maximum, 700);
    EXPECT_EQ(axes[0].value, 300);
    EXPECT_EQ(font.namedInstances(), (std::vector<std::string>{"Light", "Medium", "Bold"}));
    EXPECT_EQ(squareWidth(), 32);  // the default: 512 units
    EXPECT_EQ(kerning(), -4);
}

struct VariableCase {
    const char* name;
    const char* instance;  // or null
    std::vector<AxisSetting> axes;
    double weight;
    double width;   // pixels: 512 units at 300, 768 at 700
    float kerning;  // pixels: -64 units at 300, -128 at 700

    friend void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name; }
};

class VariableChoiceTest : public VariableFontTest,
                           public testing::WithParamInterface<VariableCase> {};

TEST_P(VariableChoiceTest, OutlinesMetricsAndKerningAreTheInstances) {
    const VariableCase& c = GetParam();
    if (c.instance) {
        ASSERT_TRUE(font.selectNamedInstance(c.instance));
    }
    ASSERT_TRUE(font.setAxes(c.axes));
    EXPECT_EQ(font.size, 48);
    EXPECT_EQ(font.variationAxes()[0].value, c.weight);
    EXPECT_EQ(squareWidth(), c.width);
    EXPECT_EQ(kerning(), c.kerning);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, VariableChoiceTest,
    testing::Values(VariableCase{"Light", "Light", {}, 300, 32, -4},
                    VariableCase{"Medium", "Medium", {}, 500, 40, -6},
                    VariableCase{"Bold", "Bold", {}, 700, 48, -8},
                    VariableCase{"Axis", nullptr, {{"wght", 600}}, 600, 44, -7},
                    // An axis set after an instance moves away from it.
                    VariableCase{"InstanceThenAxis", "Bold", {{"wght", 400}}, 400, 36, -5},
                    // Values outside the axis are clamped to it.
                    VariableCase{"AboveTheAxis", nullptr, {{"wght", 1000}}, 700, 48, -8},
                    VariableCase{"BelowTheAxis", nullptr, {{"wght", -5}}, 300, 32, -4}),
    [](const testing::TestParamInfo<VariableCase>& info) { return info.param.name; });

TEST_F(VariableFontTest, UnknownNamesChangeNothing) {
    ASSERT_TRUE(font.setAxes(std::vector<AxisSetting>{{"wght", 500}}));
    EXPECT_FALSE(font.selectNamedInstance("Heavy"));
    EXPECT_FALSE(font.selectNamedInstance("bold"));  // names are exact
    EXPECT_FALSE(font.setAxes(std::vector<AxisSetting>{{"wght", 700}, {"wdth", 100}}));
    EXPECT_EQ(font.variationAxes()[0].value, 500);
    EXPECT_EQ(squareWidth(), 40);
}

TEST(StaticFaceTest, HasNoAxesOrInstances) {
    FontSource font;
    ASSERT_TRUE(font.loadFile(fixture("outlines.ttf")));
    EXPECT_TRUE(font.variationAxes().empty());
    EXPECT_TRUE(font.namedInstances().empty());
    EXPECT_FALSE(font.selectNamedInstance("Regular"));
    EXPECT_FALSE(font.setAxes(std::vector<AxisSetting>{{"wght", 400}}));
    EXPECT_TRUE(font.setAxes({}));
}

// The weight a face is drawn at: its wght coordinate when it is variable, its
// OS/2 weight class when it is static.
double weightOf(const FontSource& font) {
    for (const VariationAxis& axis : font.variationAxes())
        if (axis.tag == "wght") return axis.value;
    const auto* os2 =
        static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(freetypeFace(font), FT_SFNT_OS2));
    return os2 ? os2->usWeightClass : 0;
}

// Inter (fonts-inter-variable) is installed as variable fonts whose named
// instances fontconfig lists under the family "Inter". Where a static Inter is
// installed beside it (fonts-inter), its faces answer the same names, which is
// as good an answer: a face of the family at the weight the name asks for.
TEST(InstalledInstanceTest, FullNameFindsTheNamedInstance) {
    FontSource family;
    if (!family.loadInstalled(u"Inter")) GTEST_SKIP() << "Inter is not installed";
    EXPECT_STREQ(freetypeFace(family)->family_name, "Inter");
    EXPECT_EQ(weightOf(family), 400);  // the default, upright

    FontSource bold;
    ASSERT_TRUE(bold.loadInstalled(u"Inter Bold"));
    EXPECT_STREQ(freetypeFace(bold)->family_name, "Inter");
    EXPECT_EQ(weightOf(bold), 700);
    if (const long instance = freetypeFace(bold)->face_index >> 16; instance > 0) {
        EXPECT_EQ(bold.namedInstances().at(instance - 1), "Bold");
    }
    bold.setSize(40);
    family.setSize(40);
    GlyphOutline thin, thick;
    ASSERT_TRUE(family.loadGlyphOutline(u'l', agg::trans_affine(), GlyphAdjustment::Off, thin));
    ASSERT_TRUE(bold.loadGlyphOutline(u'l', agg::trans_affine(), GlyphAdjustment::Off, thick));
    EXPECT_NE(thin.vertices, thick.vertices);
}

TEST(InstalledInstanceTest, FullNameOfAStaticFace) {
    FontSource font;
    ASSERT_TRUE(font.loadInstalled(u"DejaVu Sans Bold"));
    EXPECT_STREQ(freetypeFace(font)->family_name, "DejaVu Sans");
    EXPECT_STREQ(freetypeFace(font)->style_name, "Bold");
}

}  // namespace
}  // namespace smith
