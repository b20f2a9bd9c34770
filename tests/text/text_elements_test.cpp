// A text element read into the text stage's tree: the attributes and the
// style properties each element hands its node.
#include "faithful/text_elements.h"

#include <gtest/gtest.h>

#include <string_view>

namespace smith::faithful {
namespace {

// The tree of the document's first element, a text element, in a viewport
// of 100 by 100.
class read_text {
public:
    explicit read_text(std::string_view svg) : doc_(read_xml(svg)), cascade_(*doc_.root) {
        const computed_style root_style = cascade_.compute(*doc_.root, computed_style{});
        const xml_element& text = *doc_.root->children.at(0);
        tree = read_text_tree(text, cascade_.compute(text, root_style), cascade_, 100, 100,
                              [](std::string_view) { return nullptr; });
    }

    text_tree tree;

private:
    xml_document doc_;
    style_cascade cascade_;
};

std::string document(std::string_view text) {
    return "<svg xmlns='http://www.w3.org/2000/svg'>" + std::string(text) + "</svg>";
}

TEST(TextElements, SpansAndPathsTakeTheirOwnLengthAndMethod) {
    const read_text r(
        document("<text>a<tspan textLength='50%' lengthAdjust='spacingAndGlyphs'>b</tspan>"
                 "<textPath path='M0 0 H10' method='stretch' textLength='30'>c</textPath></text>"));
    const text::text_node& root = r.tree.root;
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_FALSE(root.style.text_length);
    EXPECT_EQ(root.children[0].style.text_length, 50.0);  // a share of the viewport's width
    EXPECT_TRUE(root.children[0].style.adjust_glyphs);
    EXPECT_TRUE(root.children[1].bend_glyphs);
    EXPECT_EQ(root.children[1].style.text_length, 30.0);
    EXPECT_FALSE(root.children[1].style.adjust_glyphs);
}

// alignment-baseline and unicode-bidi stay with the element that sets them;
// the glyph orientation is inherited.
TEST(TextElements, AlignmentBidiAndOrientationReachTheNodes) {
    const read_text r(
        document("<text glyph-orientation-vertical='0deg' unicode-bidi='isolate'>"
                 "<tspan alignment-baseline='central' style='unicode-bidi: bidi-override'>a"
                 "<tspan>b</tspan></tspan></text>"));
    const text::text_node& root = r.tree.root;
    const text::text_node& span = root.children.at(0);
    const text::text_node& inner = span.children.at(0);
    EXPECT_EQ(root.style.bidi, text::bidi_mode::isolate);
    EXPECT_EQ(span.style.bidi, text::bidi_mode::bidi_override);
    EXPECT_EQ(inner.style.bidi, text::bidi_mode::normal);
    EXPECT_FALSE(root.style.alignment);
    EXPECT_EQ(span.style.alignment, text::baseline::central);
    EXPECT_FALSE(inner.style.alignment);
    EXPECT_EQ(inner.style.glyph_orientation, text::orientation::upright);
}

}  // namespace
}  // namespace smith::faithful
